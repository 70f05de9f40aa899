/*
 * Creates, deletes and binds rendering contexts through a backend's ContextPlatform callbacks,
 * keeping a per-thread record of the window and context last bound. MakeCurrent fills in that
 * record; DeleteContext and the functions for a window's surface consult it to decide whether the
 * thread's EGL binding has to change.
 */
#include "backends/egl/rendering_context.hpp"

#include "backends/egl/egl_error.hpp"
#include "backends/egl/egl_formats.hpp"

namespace vcl::backends::egl {
namespace {

thread_local ThreadBinding t_binding;

void Leave(const ContextPlatform& platform, EGLDisplay d) {
    if (platform.leaving) platform.leaving(d, t_binding.surface);
}

}  // namespace

Context* CreateContext(const ContextPlatform& platform, Surface* surface) {
    WindowCore* w = AsWindowCore(surface);
    EGLDisplay d = platform.display();
    if (!w || !w->format) return nullptr;
    if (d == EGL_NO_DISPLAY) {
        platform.noDisplay();
        return nullptr;
    }
    EGLContext egl = CreateCompatibilityContext(d, w->format->config);
    if (egl == EGL_NO_CONTEXT) {
        Failed("eglCreateContext");
        return nullptr;
    }
    auto* c = new RenderingContext;
    c->egl = egl;
    // Shared with the window, not copied: the format has to outlive the context.
    c->format = w->format;
    return c;
}

void DeleteContext(const ContextPlatform& platform, Context* context) {
    auto* c = static_cast<RenderingContext*>(context);
    if (!c) return;
    EGLDisplay d = platform.display();
    if (d == EGL_NO_DISPLAY) {  // the window system is gone: only our side is left to free
        if (t_binding.context == c) t_binding = {};
        delete c;
        return;
    }
    // Unbound first, because EGL only marks a context that is still current for deletion and
    // destroys it later. The leaving callback runs before the unbinding, while the window's
    // surface can still be current.
    if (t_binding.context == c) {
        Leave(platform, d);
        eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        t_binding = {};
    }
    eglDestroyContext(d, c->egl);
    delete c;
}

bool MakeCurrent(const ContextPlatform& platform, Surface* surface, Context* context) {
    EGLDisplay d = platform.display();
    if (d == EGL_NO_DISPLAY) {
        platform.noDisplay();
        return false;
    }
    if (!surface && !context) {
        Leave(platform, d);
        eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        t_binding = {};
        return true;
    }
    WindowCore* w = AsWindowCore(surface);
    auto* c = static_cast<RenderingContext*>(context);
    if (!w || !c || !w->format) return false;
    EGLSurface draw = platform.drawSurface(*w);
    if (draw == EGL_NO_SURFACE) return false;
    // Rebinding the same window, even with another context, does not count as leaving it. The
    // callback comes before eglMakeCurrent, which would replace the old binding.
    if (t_binding.surface != w) Leave(platform, d);
    if (!eglMakeCurrent(d, draw, draw, c->egl)) return Failed("eglMakeCurrent");
    // Recorded only once EGL has agreed: a failed call above leaves the previous record as it was.
    t_binding = {w->serial, w, c};
    const bool first = !c->everBound;
    c->everBound = true;
    if (platform.bound) platform.bound(d, *w, *c, first);
    return true;
}

const ThreadBinding& CurrentBinding() { return t_binding; }

bool BoundHere(const WindowCore& window) { return t_binding.context && t_binding.surfaceSerial == window.serial; }

void DetachSurface(EGLDisplay display, const WindowCore& window) {
    if (display != EGL_NO_DISPLAY && BoundHere(window))
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, t_binding.context->egl);
}

void RebindSurface(EGLDisplay display, const WindowCore& window, EGLSurface drawSurface) {
    if (display != EGL_NO_DISPLAY && BoundHere(window) && drawSurface != EGL_NO_SURFACE)
        eglMakeCurrent(display, drawSurface, drawSurface, t_binding.context->egl);
}

void ForgetSurface(EGLDisplay display, const WindowCore& window) {
    if (!BoundHere(window)) return;
    DetachSurface(display, window);
    // Detaching has to come first, since BoundHere compares the serial cleared here. The context
    // stays recorded, so DeleteContext still knows to unbind it.
    t_binding.surfaceSerial = 0;
    t_binding.surface = nullptr;
}

}  // namespace vcl::backends::egl
