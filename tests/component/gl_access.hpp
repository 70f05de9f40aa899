// Test access to TOpenGL's private state, and a TOpenGL that counts its Repaint calls.
#pragma once

#include "OpenGL.h"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace Opengl {
// TOpenGL's header grants the tests nothing; gl_access.cpp reaches the private state.
struct TOpenGLAccess {
    static HDC DC(const TOpenGL& g);
    static void SetDC(TOpenGL& g, HDC dc);
    static HGLRC GLRC(const TOpenGL& g);
    static HPALETTE Palette(const TOpenGL& g);
    static bool PixelFormatChanged(const TOpenGL& g);
    static void SetPixelFormatChanged(TOpenGL& g, bool v);
    static unsigned PFDFlags(const TOpenGL& g);
    static BYTE PFDPixelType(const TOpenGL& g);
    static int PixelsPerInchField(const TOpenGL& g);
    static TColor LastControlColor(const TOpenGL& g);
    static TColor LastGLColor(const TOpenGL& g);
    static void SetFlagsField(TOpenGL& g, TGLFlags f);
    static void ConvertFlags(TOpenGL& g);
    static void SetControlPixelFormat(TOpenGL& g);
    static void SetPixelTypeField(TOpenGL& g, int v);
    static void ConvertPixelType(TOpenGL& g);
    static bool PrintedSize(const TOpenGL& g, int srcW, int srcH, int pageW, int pageH, int dcX, int dcY, int& w,
                            int& h);
};
}  // namespace Opengl

// Counts Repaint requests; without a window the inherited Repaint does nothing.
class CountingGL : public TOpenGL {
public:
    using TOpenGL::TOpenGL;
    int repaints = 0;
    void Repaint() override {
        ++repaints;
        TOpenGL::Repaint();
    }
};
