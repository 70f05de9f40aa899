// Window DCs: GetDC, GetWindowDC, BeginPaint give them; the screen DC is a window DC without a
// window (GetDC(null)).
#pragma once

#include "win32/dc.hpp"

namespace vcl::win32 {

class WindowDC : public DeviceContext {
public:
    explicit WindowDC(HWND window) : window_(window) {}
    // For reuse from the pool of released DCs: a fresh DC of another window.
    void Reset(HWND window) {
        window_ = window;
        SelectPalette(nullptr);
    }

    DCKind Kind() const override { return DCKind::Window; }
    HWND Window() const override { return window_; }
    // LOGPIXELSX/Y: the screen's resolution; HORZRES/VERTRES: the window's size (the screen's
    // for the screen DC); BITSPIXEL 32.
    int GetDeviceCaps(int index) const override;
    bool ReadPixels(int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes) override;
    std::shared_ptr<const util::PixelMemory> SharedPixels(int w, int h) override;
    // GDI drawing on a window without a pixel format goes into the window's picture, which the
    // backend shows (window_dc_drawing.cpp); a window with a format shows what OpenGL draws and
    // refuses it, as does the screen DC.
    int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) override;
    BOOL BitBlt(int x, int y, int cx, int cy, DeviceContext* source, int x1, int y1, DWORD rop) override;
    // The window, less its visible children when it has WS_CLIPCHILDREN (window_dc_drawing.cpp).
    bool NarrowToReached(RECT& area) const override;
    // Realises the selected palette into the window: palette formats show their pixels through it.
    UINT RealizePalette() override;

private:
    HWND window_;
};

}  // namespace vcl::win32
