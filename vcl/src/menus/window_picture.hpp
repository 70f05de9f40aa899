// A picture shown on a window through OpenGL. Windows here show what OpenGL draws (GDI cannot
// write onto them), so a window drawn with a canvas keeps its picture in a 32-bit DIB and hands it
// to the window by drawing its pixels into the window's back buffer and presenting it. The
// context the calling thread had current stays current.
#pragma once

#include <cstdint>

#include "vcl/Windows.hpp"

namespace vcl::menus {

class WindowPicture {
public:
    explicit WindowPicture(HWND window);
    ~WindowPicture();
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // Null when the window could not get a format or a context; Show then does nothing.
    const char* Failure() const { return failure_; }
    // Rows top-down, 0x00RRGGBB words, width x height of them.
    void Show(const std::uint32_t* pixels, int width, int height);

private:
    HWND window_;
    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
    const char* failure_ = nullptr;
};

}  // namespace vcl::menus
