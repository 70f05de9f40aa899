// Copying buffers from one EGL surface into another: with a context current on a draw and a read
// surface of the same config and size, glBlitFramebuffer between their default framebuffers. Mesa's
// rasteriser copies the memory as it is (no scaling, the same formats). Inline, so that the raw
// baselines of the benchmarks can repeat the backends' presentation work exactly.
#pragma once

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace vcl::backends::egl {

// glBlitFramebuffer (OpenGL 3.0), looked up once: the GL headers in use declare no prototype.
inline PFNGLBLITFRAMEBUFFERPROC BlitFramebufferEntry() {
    static const auto blit = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(eglGetProcAddress("glBlitFramebuffer"));
    return blit;
}

// With a context current on a draw and a read surface of the same config, copies their w x h
// `buffers` of depth and stencil (GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT) from read into draw,
// whoever's the context is. Of a context's state only the bound framebuffers and the scissor test
// take part in such a copy (write masks, blending and the other fragment operations do not apply
// to a blit), and those are set aside for it and put back; the copy stays a plain memory copy in
// Mesa's rasteriser (a scissored one would be drawn by a compiled shader). Conditional rendering
// cannot be set aside (GL cannot say whether it is active): a context that swaps in the middle of
// it has the copy made only when its condition passes.
inline bool BlitAncillaryAsIs(int w, int h, GLbitfield buffers) {
    static const auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(eglGetProcAddress("glBindFramebuffer"));
    PFNGLBLITFRAMEBUFFERPROC blit = BlitFramebufferEntry();
    if (!blit || !bind) return false;
    GLint drawFramebuffer = 0, readFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    if (drawFramebuffer != 0) bind(GL_DRAW_FRAMEBUFFER, 0);
    if (readFramebuffer != 0) bind(GL_READ_FRAMEBUFFER, 0);
    if (scissored) glDisable(GL_SCISSOR_TEST);
    // EGL surfaces are never empty (a 0-sized window keeps a 1 x 1 one).
    w = std::max(w, 1);
    h = std::max(h, 1);
    blit(0, 0, w, h, 0, 0, w, h, buffers, GL_NEAREST);
    if (scissored) glEnable(GL_SCISSOR_TEST);
    if (readFramebuffer != 0) bind(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    if (drawFramebuffer != 0) bind(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    return true;
}

// Binds context to (draw, read) and copies their w x h `buffers` (GL_COLOR_BUFFER_BIT,
// GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT) from read into draw; the context stays current. The
// context must be the backend's own: the application's scissor box, bound framebuffers and
// conditional rendering would all take part in the copy.
inline bool CopySurfaceBuffers(EGLDisplay display, EGLContext context, EGLSurface draw, EGLSurface read, int w, int h,
                               GLbitfield buffers) {
    PFNGLBLITFRAMEBUFFERPROC blit = BlitFramebufferEntry();
    if (!blit || !eglMakeCurrent(display, draw, read, context)) return false;
    // EGL surfaces are never empty (a 0-sized window keeps a 1 x 1 one).
    w = std::max(w, 1);
    h = std::max(h, 1);
    blit(0, 0, w, h, 0, 0, w, h, buffers, GL_NEAREST);
    return true;
}

}  // namespace vcl::backends::egl
