/*
 * Lends the calling thread a cached reader context for work on a surface, then gives back what the
 * thread had. ReaderBinding's constructor saves the current context and surfaces, finds or makes
 * the reader and binds it; its destructor restores them. ClearToBlack does its work inside such a
 * binding under ReaderLock, while the cache of readers has a lock of its own.
 */
#include "backends/egl/reader_binding.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <mutex>
#include <tuple>
#include <vector>

#include "backends/egl/egl_error.hpp"
#include "backends/egl/egl_formats.hpp"

namespace vcl::backends::egl {
namespace {

// One reader context per display and config. (A context without a config,
// EGL_KHR_no_config_context, could serve every surface, but Mesa reads pixels through it about
// three times slower.)
std::mutex g_readersLock;
std::vector<std::tuple<EGLDisplay, EGLConfig, EGLContext>> g_readers;

EGLContext ReaderFor(EGLDisplay d, EGLConfig config) {
    std::lock_guard<std::mutex> g(g_readersLock);
    for (auto& [display, cfg, context] : g_readers)
        if (display == d && cfg == config) return context;
    // A failed creation is not stored, so the next call for this pair tries again.
    EGLContext c = CreateCompatibilityContext(d, config);
    if (c != EGL_NO_CONTEXT) g_readers.emplace_back(d, config, c);
    return c;
}

}  // namespace

std::mutex& ReaderLock() {
    static std::mutex lock;
    return lock;
}

EGLSurface CreatePbuffer(EGLDisplay display, EGLConfig config, int width, int height) {
    const EGLint attribs[] = {EGL_WIDTH, std::max(width, 1), EGL_HEIGHT, std::max(height, 1), EGL_NONE};
    EGLSurface pbuffer = eglCreatePbufferSurface(display, config, attribs);
    if (pbuffer == EGL_NO_SURFACE) Failed("eglCreatePbufferSurface");
    return pbuffer;
}

bool ClearToBlack(EGLDisplay display, EGLSurface surface, EGLConfig config) {
    // Declared before the binding, so the lock is released only after the binding's destructor has
    // restored the thread's context. The mutex is not recursive: a caller that already holds
    // ReaderLock must not come here.
    std::lock_guard<std::mutex> g(ReaderLock());
    ReaderBinding binding(display, surface, config);
    if (!binding.Bound()) return false;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Waits until the clear is done before the reader is unbound.
    glFinish();
    return true;
}

EGLSurface CreateBlackPbuffer(EGLDisplay display, EGLConfig config, int width, int height) {
    EGLSurface pbuffer = CreatePbuffer(display, config, width, height);
    if (pbuffer != EGL_NO_SURFACE) ClearToBlack(display, pbuffer, config);
    return pbuffer;
}

ReaderBinding::ReaderBinding(EGLDisplay d, EGLSurface draw, EGLSurface read, EGLConfig config) : display_(d) {
    savedContext_ = eglGetCurrentContext();
    savedDraw_ = eglGetCurrentSurface(EGL_DRAW);
    savedRead_ = eglGetCurrentSurface(EGL_READ);
    if (savedContext_ != EGL_NO_CONTEXT) glFlush();
    EGLContext reader = ReaderFor(d, config);
    if (reader == EGL_NO_CONTEXT)
        Failed("eglCreateContext");
    else if (eglMakeCurrent(d, draw, read, reader))
        bound_ = true;
    else
        Failed("eglMakeCurrent");
}

ReaderBinding::~ReaderBinding() {
    // Runs whether or not the reader could be bound. The saved context is rebound through
    // display_, so it has to belong to that display.
    if (savedContext_ != EGL_NO_CONTEXT)
        eglMakeCurrent(display_, savedDraw_, savedRead_, savedContext_);
    else
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace vcl::backends::egl
