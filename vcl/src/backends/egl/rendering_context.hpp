// Rendering contexts of the EGL backends, what each thread has bound, and the table operations
// that make, delete and bind them. A backend describes its drawables in a ContextPlatform and
// forwards its CreateContext, DeleteContext and MakeCurrent here; presentation (SwapBuffers) is
// its own, since that is where the drawables differ.
#pragma once

#include <EGL/egl.h>

#include <cstdint>

#include "backends/backend.hpp"
#include "backends/egl/window_core.hpp"

namespace vcl::backends::egl {

struct RenderingContext : Context {
    EGLContext egl = EGL_NO_CONTEXT;
    const Format* format = nullptr;
    // Whether the context has been current: until then its state is GL's initial one.
    bool everBound = false;
};

// What a backend tells the shared context operations about its windows.
struct ContextPlatform {
    // The display; EGL_NO_DISPLAY when there is none (EGL never started, the window system went).
    // Asking binds desktop OpenGL on the calling thread (egl_display.hpp).
    EGLDisplay (*display)();
    // The EGL surface that a context renders into on the window; EGL_NO_SURFACE while it has none.
    EGLSurface (*drawSurface)(const WindowCore& window);
    // Records why display() gave EGL_NO_DISPLAY (backend_error.hpp).
    void (*noDisplay)();
    // Called before the calling thread's binding leaves the window it has (null when it has none),
    // to finish what that window needs; null: nothing to do.
    void (*leaving)(EGLDisplay display, WindowCore* window);
    // Called once context is current on the window's draw surface; first: for the first time, so
    // that its state is still GL's initial one. Null: nothing to do.
    void (*bound)(EGLDisplay display, WindowCore& window, RenderingContext& context, bool first);
};

// The operations, for the surface's pixel format (null when it has none or on failure).
Context* CreateContext(const ContextPlatform& platform, Surface* surface);
void DeleteContext(const ContextPlatform& platform, Context* context);
// Binds context to the surface's draw surface on the calling thread; (null, null) unbinds.
bool MakeCurrent(const ContextPlatform& platform, Surface* surface, Context* context);

// What the calling thread bound through MakeCurrent. The window is named by its serial so that a
// new window at the address of a dead one is never taken for it; the pointer is cleared with the
// serial before that window goes (ForgetSurface).
struct ThreadBinding {
    std::uint64_t surfaceSerial = 0;
    WindowCore* surface = nullptr;
    RenderingContext* context = nullptr;
};
const ThreadBinding& CurrentBinding();
bool BoundHere(const WindowCore& window);

// For a backend's window code, when the calling thread renders into the window: keeps the context
// current without a surface (EGL_KHR_surfaceless_context), so that GL calls stay harmless while
// the window's EGL surface is replaced; then binds it to the new one.
void DetachSurface(EGLDisplay display, const WindowCore& window);
void RebindSurface(EGLDisplay display, const WindowCore& window, EGLSurface drawSurface);
// Before the window dies: detaches it (when the display is still there) and forgets it.
void ForgetSurface(EGLDisplay display, const WindowCore& window);

}  // namespace vcl::backends::egl
