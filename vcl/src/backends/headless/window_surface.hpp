// A headless window's drawable: nothing until the window gets a pixel format, then one pbuffer of
// the window's size (single-buffered) or a back and a front one (double-buffered; see
// presentation.hpp). A resize re-creates them at the new size, black.
#pragma once

#include <EGL/egl.h>

#include <cstdint>

#include "backends/backend.hpp"
#include "backends/egl/window_core.hpp"
#include "backends/headless/pixel_formats.hpp"

namespace vcl::backends::headless {

struct WindowSurface : egl::WindowCore {
    EGLSurface back = EGL_NO_SURFACE;
    EGLSurface front = EGL_NO_SURFACE;  // the same pbuffer as back when single-buffered
};

inline WindowSurface* AsWindowSurface(Surface* s) { return static_cast<WindowSurface*>(s); }

Surface* CreateSurface(Surface* parent, int width, int height);
void DestroySurface(Surface* surface);
bool ResizeSurface(Surface* surface, int width, int height);
bool SetSurfaceFormat(Surface* surface, int format);
bool ReadPixels(Surface* surface, int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes);

}  // namespace vcl::backends::headless
