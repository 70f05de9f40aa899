// TOpenGLAccess: the tests' way to TOpenGL's private state. Kept in one file, as each explicit
// instantiation below may appear only once in a program.
#include "gl_access.hpp"

namespace Opengl {

// TOpenGL's header grants the tests nothing: each private member is reached through an explicit
// instantiation, the one place where C++ lets a name's access go unchecked. Member<Tag> is the
// member that Tag names, as a pointer to member (Grant and the tags share a namespace, where the
// friend defines it).
template <typename Tag, typename Tag::Type Pointer>
struct Grant {
    friend typename Tag::Type Member(Tag) { return Pointer; }
};

#define LUMIVANE_TEST_ACCESS(Name, ...)                        \
    struct Name##Tag {                                         \
        using Type = __VA_ARGS__;                              \
        friend Type Member(Name##Tag);                         \
    };                                                         \
    template struct Grant<Name##Tag, &TOpenGL::Name>;

LUMIVANE_TEST_ACCESS(FDC, HDC TOpenGL::*)
LUMIVANE_TEST_ACCESS(FGLRC, HGLRC TOpenGL::*)
LUMIVANE_TEST_ACCESS(FPalette, HPALETTE TOpenGL::*)
LUMIVANE_TEST_ACCESS(FPixelFormatChanged, bool TOpenGL::*)
LUMIVANE_TEST_ACCESS(FPFDFlags, unsigned int TOpenGL::*)
LUMIVANE_TEST_ACCESS(FPFDPixelType, BYTE TOpenGL::*)
LUMIVANE_TEST_ACCESS(FPixelsPerInch, int TOpenGL::*)
LUMIVANE_TEST_ACCESS(FLastControlColor, TColor TOpenGL::*)
LUMIVANE_TEST_ACCESS(FLastGLColor, TColor TOpenGL::*)
LUMIVANE_TEST_ACCESS(FGLFlags, TGLFlags TOpenGL::*)
LUMIVANE_TEST_ACCESS(FGLPixelType, TGLPixelType TOpenGL::*)
LUMIVANE_TEST_ACCESS(ConvertFlags, void (TOpenGL::*)())
LUMIVANE_TEST_ACCESS(ConvertPixelType, void (TOpenGL::*)())
LUMIVANE_TEST_ACCESS(SetControlPixelFormat, void (TOpenGL::*)())
LUMIVANE_TEST_ACCESS(PrintedSize, bool (TOpenGL::*)(int, int, int, int, int, int, int&, int&) const)
#undef LUMIVANE_TEST_ACCESS

HDC TOpenGLAccess::DC(const TOpenGL& g) { return g.*Member(FDCTag{}); }
void TOpenGLAccess::SetDC(TOpenGL& g, HDC dc) { g.*Member(FDCTag{}) = dc; }
HGLRC TOpenGLAccess::GLRC(const TOpenGL& g) { return g.*Member(FGLRCTag{}); }
HPALETTE TOpenGLAccess::Palette(const TOpenGL& g) { return g.*Member(FPaletteTag{}); }
bool TOpenGLAccess::PixelFormatChanged(const TOpenGL& g) { return g.*Member(FPixelFormatChangedTag{}); }
void TOpenGLAccess::SetPixelFormatChanged(TOpenGL& g, bool v) { g.*Member(FPixelFormatChangedTag{}) = v; }
unsigned TOpenGLAccess::PFDFlags(const TOpenGL& g) { return g.*Member(FPFDFlagsTag{}); }
BYTE TOpenGLAccess::PFDPixelType(const TOpenGL& g) { return g.*Member(FPFDPixelTypeTag{}); }
int TOpenGLAccess::PixelsPerInchField(const TOpenGL& g) { return g.*Member(FPixelsPerInchTag{}); }
TColor TOpenGLAccess::LastControlColor(const TOpenGL& g) { return g.*Member(FLastControlColorTag{}); }
TColor TOpenGLAccess::LastGLColor(const TOpenGL& g) { return g.*Member(FLastGLColorTag{}); }
void TOpenGLAccess::SetFlagsField(TOpenGL& g, TGLFlags f) { g.*Member(FGLFlagsTag{}) = f; }
void TOpenGLAccess::ConvertFlags(TOpenGL& g) { (g.*Member(ConvertFlagsTag{}))(); }
void TOpenGLAccess::SetControlPixelFormat(TOpenGL& g) { (g.*Member(SetControlPixelFormatTag{}))(); }
void TOpenGLAccess::SetPixelTypeField(TOpenGL& g, int v) {
    g.*Member(FGLPixelTypeTag{}) = static_cast<TGLPixelType>(v);
}
void TOpenGLAccess::ConvertPixelType(TOpenGL& g) { (g.*Member(ConvertPixelTypeTag{}))(); }
bool TOpenGLAccess::PrintedSize(const TOpenGL& g, int srcW, int srcH, int pageW, int pageH, int dcX, int dcY, int& w,
                                int& h) {
    return (g.*Member(PrintedSizeTag{}))(srcW, srcH, pageW, pageH, dcX, dcY, w, h);
}

}  // namespace Opengl
