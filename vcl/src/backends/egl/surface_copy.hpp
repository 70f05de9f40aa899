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
