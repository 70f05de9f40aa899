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
//   3. eglMakeCurrent(display, back, front, context)  when the format has depth or stencil bits:
//      glBlitFramebuffer(depth | stencil)             the new back pbuffer takes the depth and
//                                                     stencil that the frame left
//   4. eglMakeCurrent(display, back, back, context)   the next frame renders into the other one
//
// Colour is not copied: the pbuffer that becomes the back one still holds the frame before last
// (the exchange semantics of Win32's PFD_SWAP_EXCHANGE; Win32 calls the back buffer undefined after
// a swap). Depth and stencil are another matter: a Win32 window has one depth and one stencil
// buffer, which a swap leaves alone, and applications rely on finding in them what their last
// frame left (a depth buffer cleared every other frame, a stencil mask drawn once). Each pbuffer
// has its own, so step 3 carries them over. The application's own context makes the copy, with
// the little of its state that takes part in a blit set aside around it (egl/surface_copy.hpp),
// so that no second context has to be made for it before the first frame. A format without
// depth and stencil skips step 3. The copy is the price of the fidelity: Mesa's rasteriser copies
// the memory on the calling thread after the frame's rendering has finished, about 0.1 ms a frame
// at 640 x 480 and 1 ms at 1920 x 1080 for 24-bit depth with 8-bit stencil.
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

#include "backends/egl/surface_copy.hpp"

namespace vcl::backends::headless {

// What step 3 carries from the shown pbuffer to the new back one: the buffers (GL_DEPTH_BUFFER_BIT,
// GL_STENCIL_BUFFER_BIT, or 0 for none) and the pbuffers' size.
struct AncillaryCarry {
    GLbitfield buffers = 0;
    int width = 0, height = 0;
};

// The buffers a format with these bit counts has to carry.
inline GLbitfield AncillaryBuffers(int depthBits, int stencilBits) {
    return (depthBits > 0 ? GL_DEPTH_BUFFER_BIT : 0u) | (stencilBits > 0 ? GL_STENCIL_BUFFER_BIT : 0u);
}

inline bool PresentExchange(EGLDisplay display, EGLContext context, const AncillaryCarry& carry, EGLSurface& back,
                            EGLSurface& front) {
    glFlush();
    std::swap(back, front);
    const bool carried = carry.buffers == 0 || (eglMakeCurrent(display, back, front, context) == EGL_TRUE &&
                                                egl::BlitAncillaryAsIs(carry.width, carry.height, carry.buffers));
    return eglMakeCurrent(display, back, back, context) == EGL_TRUE && carried;
}

}  // namespace vcl::backends::headless
