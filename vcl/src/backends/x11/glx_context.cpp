#include "backends/x11/glx_context.hpp"

#include <GL/gl.h>

#include <mutex>

#include "backends/egl/reader_binding.hpp"
#include "backends/x11/glx_frame.hpp"
#include "backends/x11/glx_reader.hpp"
#include "backends/x11/presented_frame.hpp"
#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {
namespace {

// What the calling thread bound through GlxMakeCurrent; the surface named by its serial, as on
// the EGL path (rendering_context.cpp).
struct ThreadBinding {
    std::uint64_t surfaceSerial = 0;
    WindowSurface* surface = nullptr;
    GlxContext* context = nullptr;
};
thread_local ThreadBinding t_binding;

bool BoundHere(const WindowSurface& s) { return t_binding.context && t_binding.surfaceSerial == s.serial; }

bool SingleBuffered(const WindowSurface& s) { return s.glx && !s.glx->format->common.doubleBuffered; }

// A frame found unpresentable because the server has gone: what the thread's context queued for it
// is finished here, while its buffer is still the one it was drawn for; left queued, the exit-time
// teardown would have it rasterised into a buffer already given back. (No request goes to the
// server for it. Later, no GL call reaches a context bound to a window: Mesa would ask the dead
// server for the window's size first, and go on with whatever the failed request left.)
void SettleAfterLoss() { GlxReleaseAfterLoss(); }

// glXSwapBuffers presents only with a context current (Mesa's software path takes the current
// one): the calling thread's own when it renders into the window, else a reader context for the
// length of the call. Never on a broken connection (x_connection.hpp).
bool Present(const Connection& c, WindowSurface& s) {
    if (!s.glx) return false;
    if (ConnectionBroken(c)) {
        SettleAfterLoss();
        return Unavailable();
    }
    const bool kept = s.glx->format->common.doubleBuffered ? KeepGlxFrame(c, s, BoundHere(s)) : true;
    if (ConnectionBroken(c)) return Unavailable();
    if (BoundHere(s)) {
        glXSwapBuffers(c.x, s.glx->drawable);
        // The swap leaves the drawable for Mesa to size again at the next drawing, from the
        // server: if the server went during the swap, that drawing must not happen.
        if (ConnectionBroken(c)) {
            GlxReleaseAfterLoss();
            return Unavailable();
        }
        return kept;
    }
    std::lock_guard<std::mutex> g(egl::ReaderLock());
    GlxReaderBinding binding(c.x, s.glx->drawable, s.glx->format->config);
    if (!binding.Bound() || ConnectionBroken(c)) return false;
    glXSwapBuffers(c.x, s.glx->drawable);
    return kept;
}

// A thread that stops rendering into a single-buffered window shows what it drew there.
void LeaveBinding(const Connection& c) {
    if (ConnectionBroken(c)) return;
    if (t_binding.surface && SingleBuffered(*t_binding.surface)) {
        glFlush();
        glXSwapBuffers(c.x, t_binding.surface->glx->drawable);
    }
}

}  // namespace

Context* GlxCreateContext(Surface* surface) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!c) {
        Unavailable();
        return nullptr;
    }
    if (!s || !s->glx) return nullptr;
    GLXContext glx = CreateGlxContext(c->x, s->glx->format->config);
    if (!glx) return nullptr;
    auto* rc = new GlxContext;
    rc->glx = glx;
    rc->format = s->glx->format;
    return rc;
}

void GlxDeleteContext(Context* context) {
    auto* rc = static_cast<GlxContext*>(context);
    const Connection* c = Open();
    if (!rc) return;
    if (!c) {  // the server is gone: only our side is left to free
        if (t_binding.context == rc) t_binding = {};
        delete rc;
        return;
    }
    if (t_binding.context == rc) {
        LeaveBinding(*c);
        glXMakeContextCurrent(c->x, 0, 0, nullptr);
        t_binding = {};
    }
    glXDestroyContext(c->x, rc->glx);
    delete rc;
}

bool GlxMakeCurrent(Surface* surface, Context* context) {
    const Connection* c = Open();
    if (!c) return Unavailable();
    if (!surface && !context) {
        LeaveBinding(*c);
        glXMakeContextCurrent(c->x, 0, 0, nullptr);
        t_binding = {};
        return true;
    }
    WindowSurface* s = AsWindowSurface(surface);
    auto* rc = static_cast<GlxContext*>(context);
    if (!s || !rc || !s->glx || !s->glx->drawable) return false;
    // Binding a window asks the server for its size (Mesa's software path): not on a broken
    // connection, where Mesa would go on with whatever the failed request left.
    if (ConnectionBroken(*c)) {
        GlxReleaseAfterLoss();
        return Unavailable();
    }
    // A context renders only into windows of its own config (Win32: of its pixel format).
    if (rc->format->config != s->glx->format->config) return false;
    if (t_binding.surface != s) LeaveBinding(*c);
    if (!glXMakeContextCurrent(c->x, s->glx->drawable, s->glx->drawable, rc->glx)) return false;
    t_binding = {s->serial, s, rc};
    // Binding may have asked the server for the window's size; if it went meanwhile, nothing may
    // be drawn into a buffer of the size the failed request left.
    if (ConnectionBroken(*c)) {
        GlxReleaseAfterLoss();
        return Unavailable();
    }
    return true;
}

bool GlxSwapBuffers(Surface* surface) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!c) return Unavailable();
    if (!s || !s->glx) return false;
    if (SingleBuffered(*s)) return GlxPresentSingleBuffered(*s);
    return Present(*c, *s);
}

bool GlxBoundHere(const WindowSurface& s) { return BoundHere(s); }

bool GlxPresentSingleBuffered(WindowSurface& s) {
    const Connection* c = Open();
    if (!c) return Unavailable();
    if (!SingleBuffered(s)) return false;
    if (BoundHere(s)) glFlush();
    return Present(*c, s);
}

void GlxReleaseBeforeRecreate(const WindowSurface& s) {
    const Connection* c = Open();
    if (c && BoundHere(s)) glXMakeContextCurrent(c->x, 0, 0, t_binding.context->glx);
}

void GlxRebindAfterRecreate(const WindowSurface& s) {
    const Connection* c = Open();
    if (c && BoundHere(s) && s.glx && s.glx->drawable)
        glXMakeContextCurrent(c->x, s.glx->drawable, s.glx->drawable, t_binding.context->glx);
}

void GlxForgetSurface(const WindowSurface& s) {
    if (!BoundHere(s)) return;
    if (const Connection* c = Open()) glXMakeContextCurrent(c->x, 0, 0, t_binding.context->glx);
    t_binding.surfaceSerial = 0;
    t_binding.surface = nullptr;
}

void GlxReleaseAfterLoss() {
    if (!glXGetCurrentContext()) return;
    glFinish();  // no request goes to the server for it
    // Releasing a direct context sends nothing to the server either.
    glXMakeContextCurrent(glXGetCurrentDisplay(), 0, 0, nullptr);
    t_binding = {};
}

}  // namespace vcl::backends::x11
