// An x11 window's drawable: an X window inside its parent's (a top-level one on the root window),
// made with the screen's default visual and mapped while the Win32 window is shown and not empty.
// Its pixel format gives it an EGL window surface; Mesa presents into the X window on
// eglSwapBuffers. What the window shows is read back from the X server.
#pragma once

#include <EGL/egl.h>

#include <cstdint>
#include <vector>

#include "backends/backend.hpp"
#include "backends/x11/pixel_formats.hpp"
// Last: Xlib's macros (None, Bool, Status, ...) would otherwise rewrite names in the headers above.
#include <X11/Xlib.h>

namespace vcl::backends::x11 {

struct WindowSurface : Surface {
    std::uint64_t serial = 0;  // unique for the process: thread bindings compare these, not addresses
    ::Window window = 0;
    int width = 0;
    int height = 0;
    bool shown = false;  // as the Win32 window last placed it
    const Format* format = nullptr;
    EGLSurface egl = EGL_NO_SURFACE;
    std::vector<PALETTEENTRY> palette;  // the realised palette
};

inline WindowSurface* AsWindowSurface(Surface* s) { return static_cast<WindowSurface*>(s); }

Surface* CreateSurface(Surface* parent, int width, int height);
void DestroySurface(Surface* surface);
bool ResizeSurface(Surface* surface, int width, int height);
void PlaceSurface(Surface* surface, int x, int y, bool shown);
bool SetSurfaceFormat(Surface* surface, int format);
bool ReadPixels(Surface* surface, int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes);
bool RealizePalette(Surface* surface, const PALETTEENTRY* entries, int count);

}  // namespace vcl::backends::x11
