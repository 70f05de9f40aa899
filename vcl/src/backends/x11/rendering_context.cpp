// Rendering contexts, binding and presentation of the x11 backend.
#include "backends/x11/rendering_context.hpp"

#include <GL/gl.h>

#include <mutex>

#include "backends/egl/egl_error.hpp"
#include "backends/egl/reader_binding.hpp"
#include "backends/egl/rendering_context.hpp"
#include "backends/x11/presented_frame.hpp"
#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {
namespace {

bool SingleBuffered(const WindowSurface& s) { return s.format && !s.format->doubleBuffered; }

// eglSwapBuffers needs a context current on the surface: the calling thread's own when it renders
// into it, else a reader context for the length of the call. It never runs on a broken
// connection, where Mesa would spin in it forever (x_connection.hpp).
bool Present(const Connection& c, WindowSurface& s) {
    if (s.egl == EGL_NO_SURFACE) return false;
    if (ConnectionBroken(c)) return Unavailable();
    const EGLDisplay d = c.egl;
    const bool kept = KeepPresentedFrame(d, s);
    // The copy's binding of the window surface asks the server about the window: its requests may
    // be the first to find the server gone.
    if (ConnectionBroken(c)) return Unavailable();
    if (egl::BoundHere(s)) return (eglSwapBuffers(d, s.egl) == EGL_TRUE || egl::Failed("eglSwapBuffers")) && kept;
    std::lock_guard<std::mutex> g(egl::ReaderLock());
    egl::ReaderBinding binding(d, s.egl, s.format->config);
    return binding.Bound() && (eglSwapBuffers(d, s.egl) == EGL_TRUE || egl::Failed("eglSwapBuffers")) && kept;
}

EGLDisplay DisplayWhileConnected() {
    const Connection* c = Open();
    return c ? c->egl : EGL_NO_DISPLAY;
}

// A thread that stops rendering into a single-buffered surface shows what it drew there.
void LeaveBinding(EGLDisplay d, egl::WindowCore* bound) {
    const Connection* c = Open();
    if (!c || ConnectionBroken(*c) || !bound) return;
    auto* s = static_cast<WindowSurface*>(bound);
    if (SingleBuffered(*s)) {
        glFlush();
        eglSwapBuffers(d, s->egl);
    }
}

// A context renders into the window's EGL window surface.
const egl::ContextPlatform kWindows = {
    .display = DisplayWhileConnected,
    .drawSurface = [](const egl::WindowCore& w) { return static_cast<const WindowSurface&>(w).egl; },
    .noDisplay = [] { Unavailable(); },
    .leaving = LeaveBinding,
    .bound = nullptr,
};

}  // namespace

Context* CreateContext(Surface* surface) { return egl::CreateContext(kWindows, surface); }
void DeleteContext(Context* context) { egl::DeleteContext(kWindows, context); }
bool MakeCurrent(Surface* surface, Context* context) { return egl::MakeCurrent(kWindows, surface, context); }

bool SwapBuffers(Surface* surface) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!s || !s->format) return false;
    if (!c) return Unavailable();
    if (SingleBuffered(*s)) return PresentSingleBuffered(*s);
    return Present(*c, *s);
}

bool PresentSingleBuffered(WindowSurface& s) {
    const Connection* c = Open();
    if (!c) return Unavailable();
    if (!SingleBuffered(s)) return false;
    if (egl::BoundHere(s)) glFlush();
    return Present(*c, s);
}

void ReleaseBeforeRecreate(const WindowSurface& s) { egl::DetachSurface(DisplayWhileConnected(), s); }

void RebindAfterRecreate(const WindowSurface& s) { egl::RebindSurface(DisplayWhileConnected(), s, s.egl); }

void ForgetSurface(const WindowSurface& s) { egl::ForgetSurface(DisplayWhileConnected(), s); }

}  // namespace vcl::backends::x11
