// Work on a window's GLX drawable from outside the context that renders into it, with a reader
// context of the GLX path (one per FBConfig, made on first use), as egl/reader_binding.hpp does
// for EGL surfaces: the calling thread's binding is saved, its pending drawing flushed, and the
// binding restored afterwards. Callers hold ReaderLock (presented_frame.hpp).
#pragma once

#include <GL/glx.h>

namespace vcl::backends::x11 {

class GlxReaderBinding {
public:
    GlxReaderBinding(::Display* display, GLXDrawable drawable, GLXFBConfig config);
    ~GlxReaderBinding();
    GlxReaderBinding(const GlxReaderBinding&) = delete;
    GlxReaderBinding& operator=(const GlxReaderBinding&) = delete;

    bool Bound() const { return bound_; }

private:
    ::Display* display_;
    GLXContext savedContext_;
    GLXDrawable savedDraw_, savedRead_;
    bool bound_ = false;
};

// A compatibility-profile context for config (OpenGL 1.1 immediate mode works), direct when Mesa
// can; null on failure.
GLXContext CreateGlxContext(::Display* display, GLXFBConfig config);

}  // namespace vcl::backends::x11
