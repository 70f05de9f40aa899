#include "backends/x11/presented_frame.hpp"

#include <GL/gl.h>

#include <algorithm>

#include "backends/egl/reader_binding.hpp"
#include "backends/egl/surface_copy.hpp"
#include "backends/egl/surface_pixels.hpp"
#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {

std::mutex& ReaderLock() {
    static std::mutex lock;
    return lock;
}

EGLSurface MakeFrameStore(EGLDisplay d, const Format& f, int width, int height) {
    const EGLint attribs[] = {EGL_WIDTH, std::max(width, 1), EGL_HEIGHT, std::max(height, 1), EGL_NONE};
    EGLSurface store = eglCreatePbufferSurface(d, f.config, attribs);
    if (store == EGL_NO_SURFACE) return store;
    // Like a new window, a store that nothing was presented into yet reads as black.
    std::lock_guard<std::mutex> g(ReaderLock());
    egl::ReaderBinding binding(d, store, f.config);
    if (binding.Bound()) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    return store;
}

bool KeepPresentedFrame(EGLDisplay d, WindowSurface& s) {
    if (s.frame == EGL_NO_SURFACE || s.egl == EGL_NO_SURFACE) return true;
    std::lock_guard<std::mutex> g(ReaderLock());
    // The binding flushes the application's drawing first, so the copy takes the whole frame.
    egl::ReaderBinding binding(d, s.frame, s.egl, s.format->config);
    return binding.Bound() && egl::CopySurfaceBuffers(d, eglGetCurrentContext(), s.frame, s.egl, s.width, s.height,
                                                      GL_COLOR_BUFFER_BIT);
}

bool ReadPresentedFrame(WindowSurface& s, const PixelSpan& on, int x, int y, std::uint32_t* bgra, int strideBytes) {
    const Connection* c = Open();
    // Binding a window surface asks the server for the window's size: not on a broken connection.
    if (!c || ConnectionBroken(*c)) return Unavailable();
    if (s.egl == EGL_NO_SURFACE) return false;
    const EGLSurface source = s.frame != EGL_NO_SURFACE ? s.frame : s.egl;
    std::lock_guard<std::mutex> g(ReaderLock());
    egl::ReaderBinding binding(c->egl, source, s.format->config);
    return binding.Bound() && egl::ReadCurrentFrame(on, s.height, x, y, bgra, strideBytes);
}

}  // namespace vcl::backends::x11
