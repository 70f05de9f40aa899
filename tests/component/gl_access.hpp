// Test access to TOpenGL's private state, and a TOpenGL that counts its Repaint calls.
#pragma once

#include "OpenGL.h"

namespace Opengl {
struct TOpenGLAccess {
    static HDC DC(const TOpenGL& g) { return g.FDC; }
    static void SetDC(TOpenGL& g, HDC dc) { g.FDC = dc; }
    static HGLRC GLRC(const TOpenGL& g) { return g.FGLRC; }
    static HPALETTE Palette(const TOpenGL& g) { return g.FPalette; }
    static bool PixelFormatChanged(const TOpenGL& g) { return g.FPixelFormatChanged; }
    static void SetPixelFormatChanged(TOpenGL& g, bool v) { g.FPixelFormatChanged = v; }
    static unsigned PFDFlags(const TOpenGL& g) { return g.FPFDFlags; }
    static BYTE PFDPixelType(const TOpenGL& g) { return g.FPFDPixelType; }
    static int PixelsPerInchField(const TOpenGL& g) { return g.FPixelsPerInch; }
    static TColor LastControlColor(const TOpenGL& g) { return g.FLastControlColor; }
    static TColor LastGLColor(const TOpenGL& g) { return g.FLastGLColor; }
    static void SetFlagsField(TOpenGL& g, TGLFlags f) { g.FGLFlags = f; }
    static void ConvertFlags(TOpenGL& g) { g.ConvertFlags(); }
    static void SetControlPixelFormat(TOpenGL& g) { g.SetControlPixelFormat(); }
    static void SetPixelTypeField(TOpenGL& g, int v) { g.FGLPixelType = static_cast<TGLPixelType>(v); }
    static void ConvertPixelType(TOpenGL& g) { g.ConvertPixelType(); }
    static bool PrintedSize(const TOpenGL& g, int srcW, int srcH, int pageW, int pageH, int dcX, int dcY, int& w,
                            int& h) {
        return g.PrintedSize(srcW, srcH, pageW, pageH, dcX, dcY, w, h);
    }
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
