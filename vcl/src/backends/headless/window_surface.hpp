// A headless window's drawable: nothing until the window gets a pixel format, then one pbuffer of
// the window's size (single-buffered) or a back and a front one (double-buffered; see
// presentation.hpp). A resize re-creates them at the new size, black. A window that never gets a
// format shows the picture GDI drew on it (window_picture.hpp).
#pragma once

#include <EGL/egl.h>

#include <cstdint>

#include "backends/backend.hpp"
#include "backends/egl/window_core.hpp"
#include "backends/headless/pixel_formats.hpp"
#include "backends/window_picture.hpp"

namespace vcl::backends::headless {

struct WindowSurface : egl::WindowCore {
    EGLSurface back = EGL_NO_SURFACE;
    EGLSurface front = EGL_NO_SURFACE;  // the same pbuffer as back when single-buffered
    WindowPicture picture;  // what GDI drew, while the window has no format
};

inline WindowSurface* AsWindowSurface(Surface* s) { return static_cast<WindowSurface*>(s); }

Surface* CreateSurface(Surface* parent, int width, int height);
// Without a window manager there is nothing to stand outside: a popup surface is an ordinary one.
Surface* CreatePopupSurface(int width, int height);
void DestroySurface(Surface* surface);
bool ResizeSurface(Surface* surface, int width, int height);
bool SetSurfaceFormat(Surface* surface, int format);
bool ReadPixels(Surface* surface, int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes);
bool DrawPixels(Surface* surface, int x, int y, int w, int h, const std::uint32_t* bgra, int strideBytes);

}  // namespace vcl::backends::headless
