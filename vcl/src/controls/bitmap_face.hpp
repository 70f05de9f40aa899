// A window's whole face from a bitmap. Windows show what OpenGL draws, so the bitmap goes up
// through an OpenGL context of the window's own (made on first use, kept with the window); the
// context that was current before is current again after.
#pragma once

#include "vcl/Graphics.hpp"

namespace vcl {

class BitmapFace {
public:
    BitmapFace() = default;
    BitmapFace(const BitmapFace&) = delete;
    BitmapFace& operator=(const BitmapFace&) = delete;
    ~BitmapFace() { Release(); }

    // Shows Face (drawn at the window's size) in Window; false, with nothing shown, when the
    // window takes no OpenGL context.
    bool Show(HWND Window, TBitmap& Face);
    // The window is going away: its context and DC go first.
    void Release();

private:
    bool Prepare(HWND Window);

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
};

}  // namespace vcl
