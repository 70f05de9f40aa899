#include "backends/x11/glx_reader.hpp"

#include <GL/gl.h>

#include "backends/x11/x_connection.hpp"

#include <mutex>
#include <utility>
#include <vector>

namespace vcl::backends::x11 {
namespace {

std::mutex g_readersLock;
std::vector<std::pair<GLXFBConfig, GLXContext>> g_readers;

GLXContext ReaderFor(::Display* d, GLXFBConfig config) {
    std::lock_guard<std::mutex> g(g_readersLock);
    for (auto& [cfg, context] : g_readers)
        if (cfg == config) return context;
    GLXContext c = CreateGlxContext(d, config);
    if (c) g_readers.emplace_back(config, c);
    return c;
}

}  // namespace

GLXContext CreateGlxContext(::Display* display, GLXFBConfig config) {
    // glXCreateNewContext gives Mesa's compatibility profile, the one OpenGL 1.1 programs need.
    return glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
}

GlxReaderBinding::GlxReaderBinding(::Display* d, GLXDrawable drawable, GLXFBConfig config) : display_(d) {
    savedContext_ = glXGetCurrentContext();
    savedDraw_ = glXGetCurrentDrawable();
    savedRead_ = glXGetCurrentReadDrawable();
    if (savedContext_) glFlush();
    GLXContext reader = ReaderFor(d, config);
    bound_ = reader && glXMakeContextCurrent(d, drawable, drawable, reader);
}

GlxReaderBinding::~GlxReaderBinding() {
    // Binding a window again asks the server for its size; once the server has gone, Mesa would
    // go on with whatever the failed request left (a buffer of any size). Nothing is drawn after
    // the loss, so the reader simply stays bound.
    if (const Connection* c = Open(); !c || ConnectionBroken(*c)) return;
    if (savedContext_)
        glXMakeContextCurrent(display_, savedDraw_, savedRead_, savedContext_);
    else
        glXMakeContextCurrent(display_, 0, 0, nullptr);
}

}  // namespace vcl::backends::x11
