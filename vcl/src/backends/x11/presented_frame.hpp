// The frame a double-buffered x11 window presented last, kept apart from its drawing. The window
// surface has one back buffer that the application draws into and Mesa copies into the X window on
// eglSwapBuffers; drawing after a swap (outside a paint, or a paint under way) changes it before the
// next frame is presented. So, while captures are coming (frame_keeping.hpp), each presentation
// first copies the buffer it is about to present into a pbuffer of the window's size and config
// (glBlitFramebuffer through a reader context: a memory copy in Mesa's rasteriser), and captures
// read that pbuffer with glReadPixels; otherwise they read the preserved back buffer, the frame
// presented until drawing starts again. (A surface that cannot preserve its buffer keeps every
// frame.) The X server is never asked: the capture is the window's own frame whether another
// window covers it, it lies partly off the screen, or it is hidden or iconified.
//
// A single-buffered window has no frame apart from its drawing: its surface keeps its buffer across
// presentations (EGL_BUFFER_PRESERVED) and captures read that buffer, which is what was drawn.
// A config that cannot make pbuffers leaves a double-buffered window without a kept frame; its
// captures then read the preserved back buffer (the frame presented, until drawing starts again).
//
// All of this runs with the backend's reader contexts, one thread at a time (egl::ReaderLock).
#pragma once

#include <EGL/egl.h>

#include <cstdint>

#include "backends/read_pixels.hpp"
#include "backends/x11/window_surface.hpp"

namespace vcl::backends::x11 {

// Copies the surface's back buffer into its frame store (nothing without one). Call before the
// surface presents, on a connection that works.
bool KeepPresentedFrame(EGLDisplay display, WindowSurface& surface);

// Reads the part `on` of a ReadWindowPixels request at (x, y) from what the window presented: its
// frame store, else its preserved buffer (egl/surface_pixels.hpp). False on a broken connection or
// when GL refused the read.
bool ReadPresentedFrame(WindowSurface& surface, const PixelSpan& on, int x, int y, std::uint32_t* bgra,
                        int strideBytes);

}  // namespace vcl::backends::x11
