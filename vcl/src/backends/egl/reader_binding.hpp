// Work on a window's EGL surface from outside the context that renders into it, with an internal
// reader context of the backend (one per display and config, made on first use). The calling
// thread's binding is saved and restored around the work, and its pending drawing is flushed
// first, so that what is read is what was drawn. Callers serialise their uses with ReaderLock:
// this is not for the paint path.
#pragma once

#include <EGL/egl.h>

#include <mutex>

namespace vcl::backends::egl {

// Held around every ReaderBinding: one use of the reader contexts at a time, across the process.
std::mutex& ReaderLock();

// A pbuffer of config and the given size (at least 1 x 1: EGL pbuffers are never empty), black
// like a new window, or EGL_NO_SURFACE (with the cause recorded). Takes ReaderLock to clear it.
EGLSurface CreateBlackPbuffer(EGLDisplay display, EGLConfig config, int width, int height);
// The same, left as its memory was: for a caller that clears it before anything shows or reads
// it (ClearToBlack, or the context that first renders into it).
EGLSurface CreatePbuffer(EGLDisplay display, EGLConfig config, int width, int height);
// Clears the colour buffer of surface (of config) to black through the reader; takes ReaderLock.
bool ClearToBlack(EGLDisplay display, EGLSurface surface, EGLConfig config);

class ReaderBinding {
public:
    ReaderBinding(EGLDisplay display, EGLSurface surface, EGLConfig config)
        : ReaderBinding(display, surface, surface, config) {}
    // Drawing into draw and reading from read (a copy from one surface into another).
    ReaderBinding(EGLDisplay display, EGLSurface draw, EGLSurface read, EGLConfig config);
    ~ReaderBinding();
    ReaderBinding(const ReaderBinding&) = delete;
    ReaderBinding& operator=(const ReaderBinding&) = delete;

    // Whether the reader context is current on surface; nothing may be done through it otherwise.
    bool Bound() const { return bound_; }

private:
    EGLDisplay display_;
    EGLContext savedContext_;
    EGLSurface savedDraw_, savedRead_;
    bool bound_ = false;
};

}  // namespace vcl::backends::egl
