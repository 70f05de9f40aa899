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
    // for the screen DC); BITSPIXEL 32. StretchDIBits and BitBlt onto a window fail (the
    // defaults): windows show what OpenGL draws.
    int GetDeviceCaps(int index) const override;
    bool ReadPixels(int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes) override;
    // Realises the selected palette into the window: palette formats show their pixels through it.
    UINT RealizePalette() override;

private:
    HWND window_;
};

}  // namespace vcl::win32
