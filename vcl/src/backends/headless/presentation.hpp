// How a headless window presents a frame, at the EGL/GL level. A raw EGL loop that wants to do the
// same presentation work as SwapBuffers calls PresentExchange on its own two pbuffers.
//
// A window with a double-buffered format owns two pbuffers of its size and of its format's
// EGLConfig: back, the draw and read surface of the context that renders into the window, and
// front, what the window shows (what ReadWindowPixels returns). SwapBuffers on the thread that
// renders into the window does exactly this:
//
//   1. glFlush()                                      the frame's commands go to the back pbuffer
//   2. exchange back and front                        the rendered pbuffer becomes the shown one
//   3. eglMakeCurrent(display, back, back, context)   the next frame renders into the other one
//
// Nothing is copied: a frame costs one flush and one rebinding of the context. The pbuffer that
// becomes the back one still holds the frame before last (the exchange semantics of Win32's
// PFD_SWAP_EXCHANGE; Win32 calls the back buffer undefined after a swap).
//
// A single-buffered window has one pbuffer, both drawn and shown; SwapBuffers only flushes it.
//
// Mesa sets a context's viewport from the size of the surface at its first binding only; a rebind
// (here after every swap, or after a resize re-creates the pbuffers) keeps the viewport the
// application set. Applications set their viewport on resize (the component's OnResize).
#pragma once

#include <EGL/egl.h>
#include <GL/gl.h>

#include <utility>

namespace vcl::backends::headless {

inline bool PresentExchange(EGLDisplay display, EGLContext context, EGLSurface& back,
                            EGLSurface& front) {
    glFlush();
    std::swap(back, front);
    return eglMakeCurrent(display, back, back, context) == EGL_TRUE;
}

}  // namespace vcl::backends::headless
