// A headless window's drawable: nothing until the window gets a pixel format, then one pbuffer of
// the window's size (single-buffered) or a back and a front one (double-buffered; see
// presentation.hpp). A resize re-creates them at the new size, black.
#pragma once

#include <EGL/egl.h>

#include <cstdint>
#include <vector>

#include "backends/backend.hpp"
#include "backends/headless/pixel_formats.hpp"
#include "backends/window_picture.hpp"

namespace vcl::backends::headless {

struct WindowSurface : Surface {
    std::uint64_t serial = 0;  // unique for the process: thread bindings compare these, not addresses
    int width = 0;
    int height = 0;
    const Format* format = nullptr;
    EGLSurface back = EGL_NO_SURFACE;
    EGLSurface front = EGL_NO_SURFACE;  // the same pbuffer as back when single-buffered
    std::vector<PALETTEENTRY> palette;  // the realised palette
    WindowPicture picture;              // what GDI drew, while the window has no format
};

inline WindowSurface* AsWindowSurface(Surface* s) { return static_cast<WindowSurface*>(s); }

Surface* CreateSurface(Surface* parent, int width, int height);
void DestroySurface(Surface* surface);
bool ResizeSurface(Surface* surface, int width, int height);
bool SetSurfaceFormat(Surface* surface, int format);
bool ReadPixels(Surface* surface, int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes);
bool RealizePalette(Surface* surface, const PALETTEENTRY* entries, int count);
bool DrawPixels(Surface* surface, int x, int y, int w, int h, const std::uint32_t* bgra, int strideBytes);

}  // namespace vcl::backends::headless
