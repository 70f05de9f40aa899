// OpenGL.cpp - TOpenGL: properties, window and context lifecycle, pixel format and palette, the
// paint cycle, capture, save and print.
#include "OpenGL.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include <vcl/Float.hpp>
#include <vcl/Forms.hpp>
#include <vcl/Graphics.hpp>
#include <vcl/Printers.hpp>

namespace Opengl {

// ---------------------------------------------------------------------------------------------
// Type information

namespace {

const char* const kPixelTypeNames[] = {"pt_TYPE_RGBA", "pt_TYPE_COLORINDEX"};
const char* const kPrintScaleNames[] = {"ps_NONE", "ps_PROPORTIONAL", "ps_PRINT_TO_FIT"};
const char* const kFlagNames[] = {
    "f_DOUBLEBUFFER", "f_DRAW_TO_BITMAP", "f_DRAW_TO_WINDOW", "f_GENERIC_ACCELERATED", "f_GENERIC_FORMAT",
    "f_NEED_PALETTE", "f_NEED_SYSTEM_PALETTE", "f_SUPPORT_GDI", "f_SUPPORT_OPENGL", "f_STEREO",
    "f_SWAP_COPY", "f_SWAP_EXCHANGE", "f_SWAP_LAYER_BUFFERS"};

// The descriptor flag each TGLFlag stands for, by ordinal. The ordinal is not the flag's bit.
constexpr DWORD kFlagToPFD[] = {
    PFD_DOUBLEBUFFER,        // f_DOUBLEBUFFER
    PFD_DRAW_TO_BITMAP,      // f_DRAW_TO_BITMAP
    PFD_DRAW_TO_WINDOW,      // f_DRAW_TO_WINDOW
    PFD_GENERIC_ACCELERATED, // f_GENERIC_ACCELERATED
    PFD_GENERIC_FORMAT,      // f_GENERIC_FORMAT
    PFD_NEED_PALETTE,        // f_NEED_PALETTE
    PFD_NEED_SYSTEM_PALETTE, // f_NEED_SYSTEM_PALETTE
    PFD_SUPPORT_GDI,         // f_SUPPORT_GDI
    PFD_SUPPORT_OPENGL,      // f_SUPPORT_OPENGL
    PFD_STEREO,              // f_STEREO
    PFD_SWAP_COPY,           // f_SWAP_COPY
    PFD_SWAP_EXCHANGE,       // f_SWAP_EXCHANGE
    PFD_SWAP_LAYER_BUFFERS,  // f_SWAP_LAYER_BUFFERS
};
static_assert(std::size(kFlagToPFD) == f_SWAP_LAYER_BUFFERS + 1);

// Every request starts from this descriptor: 8 bits per colour channel at shifts 16, 8 and 0, no
// alpha, a 64-bit accumulation buffer, an 8-bit stencil buffer. Flags, pixel type, colour bits
// and depth bits are filled in from the properties.
const PIXELFORMATDESCRIPTOR DefaultPixelFormat = {
    sizeof(PIXELFORMATDESCRIPTOR),  // nSize
    1,                              // nVersion
    0,                              // dwFlags
    PFD_TYPE_RGBA,                  // iPixelType
    0,                              // cColorBits
    8, 16,                          // cRedBits, cRedShift
    8, 8,                           // cGreenBits, cGreenShift
    8, 0,                           // cBlueBits, cBlueShift
    0, 0,                           // cAlphaBits, cAlphaShift
    64,                             // cAccumBits
    16, 16, 16, 0,                  // cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits
    0,                              // cDepthBits
    8,                              // cStencilBits
    0,                              // cAuxBuffers
    PFD_MAIN_PLANE,                 // iLayerType
    0,                              // bReserved
    0, 0, 0                         // dwLayerMask, dwVisibleMask, dwDamageMask
};

// The clear colour and Color meet in 8 bits per channel. A channel k of a colour becomes k / 255
// in OpenGL, and a float f reads back as round(f x 255), clamped to 0..255, so every 8-bit value
// survives the round trip and white stays white.
TColor ClearValueToColor(const GLfloat rgba[4]) {
    auto channel = [](GLfloat f) -> TColor {
        if (!(f > 0.0f)) return 0;  // also catches NaN
        if (f >= 1.0f) return 255;
        return static_cast<TColor>(std::lround(f * 255.0f));
    };
    return channel(rgba[0]) | channel(rgba[1]) << 8 | channel(rgba[2]) << 16;
}

void ColorToClearValue(TColor Color, GLfloat& Red, GLfloat& Green, GLfloat& Blue) {
    TColor rgb = ColorToRGB(Color);
    Red = static_cast<GLfloat>(rgb % 256) / 255.0f;
    Green = static_cast<GLfloat>((rgb / 256) % 256) / 255.0f;
    Blue = static_cast<GLfloat>(rgb / 65536) / 255.0f;  // OpenGL clamps what lies beyond 1
}

// One channel of a palette entry: the channel's bits of index i spread evenly over 0..255. A
// channel with no bits (or a shift beyond the index) contributes 0.
BYTE PaletteChannel(unsigned i, unsigned bits, unsigned shift) {
    if (bits == 0 || bits > 16 || shift >= 32) return 0;
    unsigned mask = (1u << bits) - 1;
    return static_cast<BYTE>(((i >> shift) & mask) * 255 / mask);
}

}  // namespace

const TTypeInfo TypeInfoTGLPixelType{TTypeKind::tkEnumeration, "TGLPixelType", TOrdType::otUByte,
                                     kPixelTypeNames, 2};
const TTypeInfo TypeInfoTGLPrintScale{TTypeKind::tkEnumeration, "TGLPrintScale", TOrdType::otUByte,
                                      kPrintScaleNames, 3};
const TTypeInfo TypeInfoTGLFlag{TTypeKind::tkEnumeration, "TGLFlag", TOrdType::otUByte, kFlagNames,
                                static_cast<int>(std::size(kFlagNames))};
const TTypeInfo TypeInfoTGLFlags{TTypeKind::tkSet, "TGLFlags", TOrdType::otUWord, nullptr, 0, &TypeInfoTGLFlag};

TClass TOpenGL::StaticClass() {
    using C = TOpenGL;
    static const TMetaClass meta = [] {
        TClass parent = TCustomPanel::StaticClass();
        auto inherited = [parent](const char* name) { return parent->Republish("TOpenGL", name); };
        std::vector<TPropInfo> published = {
            inherited("Align"),
            inherited("Color"),
            inherited("DragCursor"),
            inherited("DragMode"),
            inherited("Enabled"),
            OrdProperty<&C::FColorUsedForBackground, &C::SetColorUsedForBackground>(
                "ColorUsedForBackground", &TypeInfoBoolean, false),
            OrdProperty<&C::FGLColorBits, &C::SetGLColorBits>("GLColorBits", &TypeInfoSmallInt, 32),
            OrdProperty<&C::FGLDepthBits, &C::SetGLDepthBits>("GLDepthBits", &TypeInfoSmallInt, 32),
            OrdProperty<&C::FGLFlags, &C::SetGLFlags>("GLFlags", &TypeInfoTGLFlags, 0),
            OrdProperty<&C::FGLPixelType, &C::SetGLPixelType>("GLPixelType", &TypeInfoTGLPixelType, pt_TYPE_RGBA),
            inherited("ParentColor"),
            inherited("ParentFont"),
            inherited("ParentShowHint"),
            OrdProperty<&C::GetPixelsPerInch, &C::SetPixelsPerInch>("PixelsPerInch", &TypeInfoInteger, 0),
            inherited("PopupMenu"),
            OrdProperty<&C::FPrintScale, &C::SetPrintScale>("PrintScale", &TypeInfoTGLPrintScale, ps_PROPORTIONAL),
            inherited("ShowHint"),
            inherited("TabOrder"),
            inherited("TabStop"),
            inherited("Visible"),
            inherited("OnClick"),
            inherited("OnDblClick"),
            inherited("OnDragDrop"),
            inherited("OnDragOver"),
            inherited("OnEndDrag"),
            inherited("OnEnter"),
            inherited("OnExit"),
            inherited("OnMouseDown"),
            inherited("OnMouseMove"),
            inherited("OnMouseUp"),
            inherited("OnResize"),
            inherited("OnStartDrag"),
            EventProperty<&C::FOnGLPaint>("OnGLPaint", &TypeInfoTNotifyEvent),
            EventProperty<&C::FOnGLInit>("OnGLInit", &TypeInfoTNotifyEvent),
        };
        return TMetaClass{"TOpenGL", &TCustomPanel::StaticClass, "OpenGL",
                          [](TComponent* owner) -> TComponent* { return new TOpenGL(owner); },
                          std::move(published)};
    }();
    return &meta;
}

// ---------------------------------------------------------------------------------------------
// Construction and properties

TOpenGL::TOpenGL(TComponent* AOwner) : TCustomPanel(AOwner) {
    FDC = nullptr;
    FGLRC = nullptr;
    FColorUsedForBackground = false;
    FGLColorBits = 32;
    FGLDepthBits = 32;
    FGLFlags = TGLFlags();
    FGLPixelType = pt_TYPE_RGBA;
    FPixelsPerInch = Screen->PixelsPerInch();
    FPrintScale = ps_PROPORTIONAL;
    FPixelFormatChanged = false;
    FPalette = nullptr;
    FLastControlColor = 0;
    FLastGLColor = 0;
    FPFDFlags = 0;
    FPFDPixelType = 0;
    // OpenGL drivers and the application's drawing may produce infinities and NaNs; they must
    // not trap. The mask stays in force for the thread.
    _control87(MCW_EM, MCW_EM);
    FGLFlags = TGLFlags{f_DRAW_TO_WINDOW, f_SUPPORT_OPENGL, f_DOUBLEBUFFER};
    ConvertFlags();
    ConvertPixelType();
}

// The rendering resources go with the window (WMDestroy), which the inherited destruction
// destroys.
TOpenGL::~TOpenGL() {}

void TOpenGL::SetColorUsedForBackground(bool Value) {
    if (Value == FColorUsedForBackground) return;
    FColorUsedForBackground = Value;
    Repaint();
}

void TOpenGL::SetGLColorBits(short Value) {
    if (Value == FGLColorBits || Value < 0 || Value >= 256) return;
    FGLColorBits = Value;
    FPixelFormatChanged = true;
    Repaint();
}

void TOpenGL::SetGLDepthBits(short Value) {
    if (Value == FGLDepthBits || Value < 0 || Value >= 256) return;
    FGLDepthBits = Value;
    FPixelFormatChanged = true;
    Repaint();
}

void TOpenGL::SetGLFlags(TGLFlags Value) {
    if (Value == FGLFlags) return;
    // GDI drawing and double buffering cannot be combined in one pixel format.
    if (Value.Contains(f_SUPPORT_GDI) && Value.Contains(f_DOUBLEBUFFER)) return;
    FGLFlags = Value;
    ConvertFlags();
    FPixelFormatChanged = true;
    Repaint();
}

void TOpenGL::SetGLPixelType(TGLPixelType Value) {
    if (Value == FGLPixelType) return;
    FGLPixelType = Value;
    ConvertPixelType();
    FPixelFormatChanged = true;
    Repaint();
}

int TOpenGL::GetPixelsPerInch() const {
    return FPixelsPerInch != 0 ? FPixelsPerInch : Screen->PixelsPerInch();
}

void TOpenGL::SetPixelsPerInch(int Value) {
    // 0 means "the screen's"; a form file never brings a 0 back over a stored value.
    if (Value != GetPixelsPerInch() && (Value == 0 || Value >= 36) &&
        (!ComponentState().Contains(csLoading) || FPixelsPerInch != 0))
        FPixelsPerInch = Value;
}

void TOpenGL::SetPrintScale(TGLPrintScale Value) {
    if (Value != FPrintScale) FPrintScale = Value;
}

// ---------------------------------------------------------------------------------------------
// Flag and pixel-type translation

void TOpenGL::ConvertFlags() {
    FPFDFlags = 0;
    for (int f = f_DOUBLEBUFFER; f <= f_SWAP_LAYER_BUFFERS; ++f)
        if (FGLFlags.Contains(static_cast<TGLFlag>(f))) FPFDFlags |= kFlagToPFD[f];
}

void TOpenGL::ConvertPixelType() {
    switch (FGLPixelType) {
    case pt_TYPE_RGBA: FPFDPixelType = PFD_TYPE_RGBA; break;
    case pt_TYPE_COLORINDEX: FPFDPixelType = PFD_TYPE_COLORINDEX; break;
    }
}

// ---------------------------------------------------------------------------------------------
// Window and rendering-context lifecycle

void TOpenGL::CreateWnd() {
    TCustomPanel::CreateWnd();
    SetWindowLongA(Handle(), GWL_STYLE, GetWindowLongA(Handle(), GWL_STYLE) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
}

void TOpenGL::WMCreate(TWMCreate& Message) {
    (void)Message;
    FDC = GetDC(Handle());
    SetControlPixelFormat();
    CreateGLContext();
    if (FOnGLInit) FOnGLInit(this);
}

void TOpenGL::CreateGLContext() {
    FGLRC = wglCreateContext(FDC);
    if (FGLRC) wglMakeCurrent(FDC, FGLRC);
}

void TOpenGL::WMDestroy(TWMNoParams& Message) {
    (void)Message;
    if (wglGetCurrentContext()) wglMakeCurrent(nullptr, nullptr);
    if (FGLRC) {
        wglDeleteContext(FGLRC);
        FGLRC = nullptr;
    }
    if (FPalette) {
        DeleteObject(FPalette);
        FPalette = nullptr;
    }
    ReleaseDC(Handle(), FDC);
    FDC = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Pixel format and logical palette

void TOpenGL::SetControlPixelFormat() {
    PIXELFORMATDESCRIPTOR pfd = DefaultPixelFormat;
    pfd.dwFlags = FPFDFlags;
    pfd.iPixelType = FPFDPixelType;
    pfd.cColorBits = static_cast<BYTE>(FGLColorBits);
    pfd.cDepthBits = static_cast<BYTE>(FGLDepthBits);

    int index = ChoosePixelFormat(FDC, &pfd);
    if (index == 0) index = 1;
    if (!SetPixelFormat(FDC, index, &pfd)) return;
    DescribePixelFormat(FDC, index, sizeof(pfd), &pfd);

    if (!(pfd.dwFlags & PFD_NEED_PALETTE)) {
        if (FPalette) DeleteObject(FPalette);
        FPalette = nullptr;
        return;
    }

    if (FPalette) {
        DeleteObject(FPalette);
        FPalette = nullptr;
    }
    // The entry count is 16 bits wide: a format of more than 16 colour bits gets no palette.
    if (pfd.cColorBits > 16) return;
    unsigned n = 1u << pfd.cColorBits;
    if (n > 0xFFFF) return;

    HANDLE heap = GetProcessHeap();
    auto* lp = static_cast<LOGPALETTE*>(
        HeapAlloc(heap, 0, sizeof(LOGPALETTE) + (n - 1) * sizeof(PALETTEENTRY)));
    if (!lp) return;
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(n);
    for (unsigned i = 0; i < n; ++i) {
        lp->palPalEntry[i].peRed = PaletteChannel(i, pfd.cRedBits, pfd.cRedShift);
        lp->palPalEntry[i].peGreen = PaletteChannel(i, pfd.cGreenBits, pfd.cGreenShift);
        lp->palPalEntry[i].peBlue = PaletteChannel(i, pfd.cBlueBits, pfd.cBlueShift);
        lp->palPalEntry[i].peFlags = 0;
    }
    FPalette = CreatePalette(lp);
    HeapFree(heap, 0, lp);
    if (FPalette) {
        SelectPalette(FDC, FPalette, FALSE);
        RealizePalette(FDC);
    }
}

HPALETTE TOpenGL::GetPalette() { return FPalette; }

// ---------------------------------------------------------------------------------------------
// Paint cycle

void TOpenGL::Paint() {
    if (FPixelFormatChanged) {
        FPixelFormatChanged = false;
        SetControlPixelFormat();
    }
    if (wglGetCurrentContext() != FGLRC) wglMakeCurrent(FDC, FGLRC);

    // The application's place for viewport and projection, with this control's context current.
    if (OnResize()) OnResize()(this);

    // Without a context of its own the read yields nothing; it then counts as black.
    GLfloat clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    TColor glColour = ClearValueToColor(clear);
    TColor controlColour = Color();

    // Background rule: a change of Color wins over a change of the clear colour at the same
    // paint; nothing is recorded while the two agree.
    if (glColour != controlColour && controlColour != FLastControlColor)
        FLastControlColor = controlColour;
    else if (glColour != controlColour && glColour != FLastGLColor)
        FLastGLColor = glColour;
    TColor chosen = FColorUsedForBackground ? FLastControlColor : FLastGLColor;

    if (!ComponentState().Contains(csDesigning)) SetColor(chosen);
    GLfloat red, green, blue;
    ColorToClearValue(chosen, red, green, blue);
    glClearColor(red, green, blue, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    if (FOnGLPaint) FOnGLPaint(this);
    if (FGLFlags.Contains(f_DOUBLEBUFFER)) SwapBuffers(FDC);
}

void TOpenGL::Resize() {
    TCustomPanel::Resize();
    if (OnResize()) OnResize()(this);
}

// ---------------------------------------------------------------------------------------------
// Capture, save and print

TBitmap* TOpenGL::GetOpenGLBmp() {
    TBitmap* bmp = new TBitmap();
    try {
        bmp->SetWidth(Width());
        bmp->SetHeight(Height());
        TRect r = Rect(0, 0, Width(), Height());
        Repaint();  // a freshly painted and presented frame
        bmp->Canvas()->CopyRect(r, Canvas(), r);
    } catch (...) {
        delete bmp;
        return nullptr;
    }
    return bmp;
}

void TOpenGL::SaveToFile(const AnsiString& FileName) {
    std::unique_ptr<TBitmap> bmp(GetOpenGLBmp());
    if (!bmp) return;
    bmp->SaveToFile(FileName);
}

// The printed size of a srcW x srcH capture. The products are formed in 64 bits, so a large
// capture on a large page cannot overflow; a capture of height 0 cannot be fitted (that would
// divide by zero) and is not drawn.
bool TOpenGL::PrintedSize(int SrcW, int SrcH, int PageWidth, int PageHeight, int DCPixelsX, int DCPixelsY,
                          int& DestW, int& DestH) const {
    auto toInt = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    long long srcW = SrcW, srcH = SrcH, destW = srcW, destH = srcH;
    switch (FPrintScale) {
    case ps_PROPORTIONAL: {
        long long ppi = GetPixelsPerInch();
        if (ppi <= 0) return false;  // a screen that reports no resolution: nothing to scale by
        destW = srcW * DCPixelsX / ppi;
        destH = srcH * DCPixelsY / ppi;
        break;
    }
    case ps_PRINT_TO_FIT: {
        if (srcH == 0) return false;
        long long w = srcW * PageHeight / srcH;
        if (PageWidth > w) {
            destW = w;
            destH = PageHeight;
        } else {
            if (srcW == 0) return false;
            destW = PageWidth;
            destH = srcH * PageWidth / srcW;
        }
        break;
    }
    default: break;
    }
    DestW = toInt(destW);
    DestH = toInt(destH);
    return true;
}

void TOpenGL::Print() {
    std::unique_ptr<TBitmap> bmp(GetOpenGLBmp());
    if (!bmp) return;
    TPrinter* printer = Printer();
    printer->BeginDoc();
    try {
        // The capture is a DIB section: its own rows and header go to the printer as they are,
        // with no copy between. The page keeps a copy of what it shows, so the bitmap may go as
        // soon as the picture is drawn.
        DIBSECTION section{};
        if (GetObjectA(bmp->Handle(), sizeof section, &section) == static_cast<int>(sizeof section) &&
            section.dsBm.bmBits) {
            BITMAPINFO info{};
            info.bmiHeader = section.dsBmih;
            const int srcW = section.dsBm.bmWidth, srcH = section.dsBm.bmHeight;
            int destW, destH;
            if (PrintedSize(srcW, srcH, printer->PageWidth(), printer->PageHeight(), GetDeviceCaps(FDC, LOGPIXELSX),
                            GetDeviceCaps(FDC, LOGPIXELSY), destW, destH))
                StretchDIBits(printer->Canvas()->Handle(), 0, 0, destW, destH, 0, 0, srcW, srcH, section.dsBm.bmBits,
                              &info, DIB_RGB_COLORS, SRCCOPY);
        }
    } catch (...) {
        // A failure while drawing abandons the page; the document is still ended below.
    }
    printer->EndDoc();
}

// ---------------------------------------------------------------------------------------------
// Registration

void Register() {
    TComponentClass classes[1] = {TOpenGL::StaticClass()};
    RegisterComponents("Ombrix", classes, 0);
}

}  // namespace Opengl
