// A headless window's drawable: nothing until the window gets a pixel format, then one pbuffer of
// the window's size (single-buffered) or a back and a front one (double-buffered; see
// presentation.hpp). A resize re-creates them at the new size, black. A window that never gets a
// format shows the picture GDI drew on it (window_picture.hpp).
//
// New pbuffers are black before anything shows or reads them, but they are not cleared when they
// are made: clearing through the backend's reader context would make that context (a few
// milliseconds of Mesa's) before a program's first frame. The context that first renders into the
// window clears them instead when it is new (its state is GL's initial one, so a glClear is all it
// takes and nothing of the program's is touched); otherwise the reader clears them, at the latest
// before they are read, bound or exchanged.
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
    // Made and not yet cleared: their contents are whatever their memory held.
    bool backFresh = false, frontFresh = false;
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

// Clears the window's fresh pbuffers through the reader context; false when one could not be.
bool ClearFreshPbuffers(WindowSurface& surface);

}  // namespace vcl::backends::headless
