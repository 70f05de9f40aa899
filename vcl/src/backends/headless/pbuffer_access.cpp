/*
 * Works on a window's pbuffers by binding a reader context to them for the length of one call.
 * Each function first checks the display and the surfaces it was given, then takes g_accessLock,
 * then makes its ReaderBinding. That order matters: locals are destroyed in reverse, so the
 * binding ends while the lock is still held.
 */
#include "backends/headless/pbuffer_access.hpp"

#include <EGL/eglext.h>
#include <GL/gl.h>

#include <algorithm>
#include <mutex>

#include "backends/egl/egl_error.hpp"
#include "backends/egl/reader_binding.hpp"
#include "backends/egl/surface_copy.hpp"
#include "backends/egl/surface_pixels.hpp"
#include "backends/headless/egl_display.hpp"

namespace vcl::backends::headless {
namespace {

std::mutex g_accessLock;

}  // namespace

bool ReadPbufferFrame(EGLSurface surface, EGLConfig config, int height, const PixelSpan& on, int x, int y,
                      std::uint32_t* bgra, int strideBytes) {
    EGLDisplay d = Display();
    if (d == EGL_NO_DISPLAY) return egl::NotStarted();
    if (surface == EGL_NO_SURFACE) return false;
    std::lock_guard<std::mutex> g(g_accessLock);
    egl::ReaderBinding binding(d, surface, config);
    return binding.Bound() && egl::ReadCurrentFrame(on, height, x, y, bgra, strideBytes);
}

bool CopyAncillary(EGLSurface from, EGLSurface to, EGLConfig config, unsigned buffers, int w, int h) {
    EGLDisplay d = Display();
    PFNGLBLITFRAMEBUFFERPROC blit = egl::BlitFramebufferEntry();
    if (d == EGL_NO_DISPLAY || from == EGL_NO_SURFACE || to == EGL_NO_SURFACE || !blit) return false;
    std::lock_guard<std::mutex> g(g_accessLock);
    // The destination comes before the source here: the blit writes to the draw surface and reads
    // from the read surface.
    egl::ReaderBinding binding(d, to, from, config);
    if (!binding.Bound()) return false;
    // A window of 0 x 0 therefore copies 1 x 1.
    const int cw = std::max(w, 1), ch = std::max(h, 1);  // pbuffers are never empty
    // GL accepts only GL_NEAREST when a blit includes depth or stencil.
    blit(0, 0, cw, ch, 0, 0, cw, ch, buffers, GL_NEAREST);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) return egl::FailedGL("glBlitFramebuffer", error);
    return true;
}

bool ClearPbuffer(EGLSurface surface, EGLConfig config) {
    EGLDisplay d = Display();
    if (d == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    std::lock_guard<std::mutex> g(g_accessLock);
    egl::ReaderBinding binding(d, surface, config);
    if (!binding.Bound()) return false;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    return true;
}

}  // namespace vcl::backends::headless
