// Rendering contexts, binding and presentation of the x11 backend.
#include "backends/x11/rendering_context.hpp"

#include <GL/gl.h>

#include <mutex>

#include "backends/egl/reader_binding.hpp"
#include "backends/x11/presented_frame.hpp"
#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {
namespace {

// What the calling thread bound through MakeCurrent. The surface is named by its serial so that a
// new surface at the address of a dead one is never taken for it; the pointer is cleared with the
// serial before that surface goes (ForgetSurface).
struct ThreadBinding {
    std::uint64_t surfaceSerial = 0;
    WindowSurface* surface = nullptr;
    RenderingContext* context = nullptr;
};
thread_local ThreadBinding t_binding;

bool BoundHere(const WindowSurface& s) {
    return t_binding.context && t_binding.surfaceSerial == s.serial;
}

bool SingleBuffered(const WindowSurface& s) { return s.format && !s.format->doubleBuffered; }

// eglSwapBuffers needs a context current on the surface: the calling thread's own when it renders
// into it, else a reader context for the length of the call. It never runs on a broken
// connection, where Mesa would spin in it forever (x_connection.hpp).
bool Present(const Connection& c, WindowSurface& s) {
    if (s.egl == EGL_NO_SURFACE || ConnectionBroken(c)) return false;
    const EGLDisplay d = c.egl;
    const bool kept = KeepPresentedFrame(d, s);
    // The copy's binding of the window surface asks the server about the window: its requests may
    // be the first to find the server gone.
    if (ConnectionBroken(c)) return false;
    if (BoundHere(s)) return eglSwapBuffers(d, s.egl) == EGL_TRUE && kept;
    std::lock_guard<std::mutex> g(ReaderLock());
    egl::ReaderBinding binding(d, s.egl, s.format->config);
    return binding.Bound() && eglSwapBuffers(d, s.egl) == EGL_TRUE && kept;
}

// A thread that stops rendering into a single-buffered surface shows what it drew there.
void LeaveBinding(EGLDisplay d) {
    const Connection* c = Open();
    if (!c || ConnectionBroken(*c)) return;
    if (t_binding.surface && SingleBuffered(*t_binding.surface)) {
        glFlush();
        eglSwapBuffers(d, t_binding.surface->egl);
    }
}

}  // namespace

Context* CreateContext(Surface* surface) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!s || !s->format || !c) return nullptr;
    EGLContext egl = egl::CreateCompatibilityContext(c->egl, s->format->config);
    if (egl == EGL_NO_CONTEXT) return nullptr;
    auto* rc = new RenderingContext;
    rc->egl = egl;
    rc->format = s->format;
    return rc;
}

void DeleteContext(Context* context) {
    auto* rc = static_cast<RenderingContext*>(context);
    const Connection* c = Open();
    if (!rc) return;
    if (!c) {  // the server is gone: only our side is left to free
        if (t_binding.context == rc) t_binding = {};
        delete rc;
        return;
    }
    if (t_binding.context == rc) {
        LeaveBinding(c->egl);
        eglMakeCurrent(c->egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        t_binding = {};
    }
    eglDestroyContext(c->egl, rc->egl);
    delete rc;
}

bool MakeCurrent(Surface* surface, Context* context) {
    const Connection* c = Open();
    if (!c) return false;
    if (!surface && !context) {
        LeaveBinding(c->egl);
        eglMakeCurrent(c->egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        t_binding = {};
        return true;
    }
    WindowSurface* s = AsWindowSurface(surface);
    auto* rc = static_cast<RenderingContext*>(context);
    if (!s || !rc || !s->format || s->egl == EGL_NO_SURFACE) return false;
    if (t_binding.surface != s) LeaveBinding(c->egl);
    if (!eglMakeCurrent(c->egl, s->egl, s->egl, rc->egl)) return false;
    t_binding = {s->serial, s, rc};
    return true;
}

bool SwapBuffers(Surface* surface) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!s || !s->format || !c) return false;
    if (SingleBuffered(*s)) return PresentSingleBuffered(*s);
    return Present(*c, *s);
}

bool PresentSingleBuffered(WindowSurface& s) {
    const Connection* c = Open();
    if (!c || !SingleBuffered(s)) return false;
    if (BoundHere(s)) glFlush();
    return Present(*c, s);
}

void ReleaseBeforeRecreate(const WindowSurface& s) {
    const Connection* c = Open();
    if (c && BoundHere(s)) eglMakeCurrent(c->egl, EGL_NO_SURFACE, EGL_NO_SURFACE, t_binding.context->egl);
}

void RebindAfterRecreate(const WindowSurface& s) {
    const Connection* c = Open();
    if (c && BoundHere(s) && s.egl != EGL_NO_SURFACE) eglMakeCurrent(c->egl, s.egl, s.egl, t_binding.context->egl);
}

void ForgetSurface(const WindowSurface& s) {
    if (!BoundHere(s)) return;
    if (const Connection* c = Open())
        eglMakeCurrent(c->egl, EGL_NO_SURFACE, EGL_NO_SURFACE, t_binding.context->egl);
    t_binding.surfaceSerial = 0;
    t_binding.surface = nullptr;
}

}  // namespace vcl::backends::x11
