// Rendering contexts, binding and presentation of the headless backend.
#include "backends/headless/rendering_context.hpp"

#include "backends/egl/egl_formats.hpp"
#include "backends/headless/egl_display.hpp"
#include "backends/headless/pbuffer_access.hpp"
#include "backends/headless/presentation.hpp"

namespace vcl::backends::headless {
namespace {

// What the calling thread bound through MakeCurrent. The surface is named by its serial so that a
// new surface at the address of a dead one is never taken for it.
struct ThreadBinding {
    std::uint64_t surfaceSerial = 0;
    RenderingContext* context = nullptr;
};
thread_local ThreadBinding t_binding;

bool BoundHere(const WindowSurface& s) {
    return t_binding.context && t_binding.surfaceSerial == s.serial;
}

GLbitfield CarriedBuffers(const Format& f) {
    return f.doubleBuffered ? AncillaryBuffers(f.pfd.cDepthBits, f.pfd.cStencilBits) : 0;
}

}  // namespace

Context* CreateContext(Surface* surface) {
    WindowSurface* s = AsWindowSurface(surface);
    EGLDisplay d = Display();
    if (!s || !s->format || d == EGL_NO_DISPLAY) return nullptr;
    EGLContext egl = egl::CreateCompatibilityContext(d, s->format->config);
    if (egl == EGL_NO_CONTEXT) return nullptr;
    EGLContext carrier = EGL_NO_CONTEXT;
    if (CarriedBuffers(*s->format) != 0) {
        carrier = egl::CreateCompatibilityContext(d, s->format->config);
        if (carrier == EGL_NO_CONTEXT) {
            eglDestroyContext(d, egl);
            return nullptr;
        }
    }
    auto* c = new RenderingContext;
    c->egl = egl;
    c->carrier = carrier;
    c->format = s->format;
    return c;
}

void DeleteContext(Context* context) {
    auto* c = static_cast<RenderingContext*>(context);
    if (!c) return;
    EGLDisplay d = Display();
    if (t_binding.context == c) {
        eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        t_binding = {};
    }
    eglDestroyContext(d, c->egl);
    if (c->carrier != EGL_NO_CONTEXT) eglDestroyContext(d, c->carrier);
    delete c;
}

bool MakeCurrent(Surface* surface, Context* context) {
    EGLDisplay d = Display();
    if (d == EGL_NO_DISPLAY) return false;
    if (!surface && !context) {
        eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        t_binding = {};
        return true;
    }
    WindowSurface* s = AsWindowSurface(surface);
    auto* c = static_cast<RenderingContext*>(context);
    if (!s || !c || !s->format || s->back == EGL_NO_SURFACE) return false;
    if (!eglMakeCurrent(d, s->back, s->back, c->egl)) return false;
    t_binding = {s->serial, c};
    return true;
}

bool SwapBuffers(Surface* surface) {
    WindowSurface* s = AsWindowSurface(surface);
    if (!s || !s->format) return false;
    bool here = BoundHere(*s);
    if (!s->format->doubleBuffered) {
        if (here) glFlush();
        return true;
    }
    const GLbitfield carried = CarriedBuffers(*s->format);
    if (here && (carried == 0 || t_binding.context->carrier != EGL_NO_CONTEXT)) {
        const AncillaryCarry carry{t_binding.context->carrier, carried, s->width, s->height};
        return PresentExchange(Display(), t_binding.context->egl, carry, s->back, s->front);
    }
    if (here) {
        // A context made for the single-buffered format of the same config has no carrier of its
        // own: the exchange, then the copy through a reader context.
        if (!PresentExchange(Display(), t_binding.context->egl, AncillaryCarry{}, s->back, s->front)) return false;
        return CopyAncillary(s->front, s->back, s->format->config, carried, s->width, s->height);
    }
    // Nobody renders into it on this thread: there is nothing to flush, only the exchange, and the
    // depth and stencil go along through a reader context.
    std::swap(s->back, s->front);
    return carried == 0 || CopyAncillary(s->front, s->back, s->format->config, carried, s->width, s->height);
}

void RebindAfterRecreate(const WindowSurface& s) {
    if (BoundHere(s)) eglMakeCurrent(Display(), s.back, s.back, t_binding.context->egl);
}

void ForgetSurface(const WindowSurface& s) {
    if (!BoundHere(s)) return;
    eglMakeCurrent(Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, t_binding.context->egl);
    t_binding.surfaceSerial = 0;
}

}  // namespace vcl::backends::headless
