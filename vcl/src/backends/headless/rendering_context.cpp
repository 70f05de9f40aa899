// Rendering contexts, binding and presentation of the headless backend.
#include "backends/headless/rendering_context.hpp"

#include "backends/egl/egl_error.hpp"
#include "backends/egl/rendering_context.hpp"
#include "backends/headless/egl_display.hpp"
#include "backends/headless/pbuffer_access.hpp"
#include "backends/headless/presentation.hpp"

namespace vcl::backends::headless {
namespace {

GLbitfield CarriedBuffers(const Format& f) {
    return f.doubleBuffered ? AncillaryBuffers(f.pfd.cDepthBits, f.pfd.cStencilBits) : 0;
}

// Once a context is current on the window's back pbuffer: fresh pbuffers are cleared, by the
// context itself when it is new (GL's initial state clears to black and nothing of the program's
// is changed; the front one is bound for its clear and the back one again), else by the reader.
void ClearFreshOnBinding(EGLDisplay d, egl::WindowCore& window, egl::RenderingContext& context, bool first) {
    auto& s = static_cast<WindowSurface&>(window);
    if (!s.backFresh && !s.frontFresh) return;
    if (!first) {
        ClearFreshPbuffers(s);
        return;
    }
    if (s.backFresh) glClear(GL_COLOR_BUFFER_BIT);
    s.backFresh = false;
    if (s.front == s.back) s.frontFresh = false;
    if (s.frontFresh && eglMakeCurrent(d, s.front, s.front, context.egl)) {
        glClear(GL_COLOR_BUFFER_BIT);
        s.frontFresh = false;
    }
    if (!eglMakeCurrent(d, s.back, s.back, context.egl)) egl::Failed("eglMakeCurrent");
    if (s.frontFresh) ClearFreshPbuffers(s);
}

// A context renders into the back pbuffer, and takes depth and stencil across each swap itself
// (presentation.hpp).
const egl::ContextPlatform kPbuffers = {
    .display = Display,
    .drawSurface = [](const egl::WindowCore& w) { return static_cast<const WindowSurface&>(w).back; },
    .noDisplay = [] { egl::NotStarted(); },
    .leaving = nullptr,
    .bound = ClearFreshOnBinding,
};

}  // namespace

Context* CreateContext(Surface* surface) { return egl::CreateContext(kPbuffers, surface); }
void DeleteContext(Context* context) { egl::DeleteContext(kPbuffers, context); }
bool MakeCurrent(Surface* surface, Context* context) { return egl::MakeCurrent(kPbuffers, surface, context); }

bool SwapBuffers(Surface* surface) {
    WindowSurface* s = AsWindowSurface(surface);
    if (!s || !s->format) return false;
    bool here = egl::BoundHere(*s);
    if (!s->format->doubleBuffered) {
        if (here) glFlush();
        return true;
    }
    // What is exchanged is black before it can show.
    if (!ClearFreshPbuffers(*s)) return false;
    const GLbitfield carried = CarriedBuffers(*s->format);
    if (here) {
        const AncillaryCarry carry{carried, s->width, s->height};
        return PresentExchange(Display(), egl::CurrentBinding().context->egl, carry, s->back, s->front) ||
               egl::Failed("eglMakeCurrent");
    }
    // Nobody renders into it on this thread: there is nothing to flush, only the exchange, and the
    // depth and stencil go along through a reader context.
    std::swap(s->back, s->front);
    return carried == 0 || CopyAncillary(s->front, s->back, s->format->config, carried, s->width, s->height);
}

void RebindAfterRecreate(const WindowSurface& s) { egl::RebindSurface(Display(), s, s.back); }

void ForgetSurface(const WindowSurface& s) { egl::ForgetSurface(Display(), s); }

}  // namespace vcl::backends::headless
