// Rendering contexts of the headless backend and what each thread has bound.
#pragma once

#include <EGL/egl.h>

#include "backends/backend.hpp"
#include "backends/headless/window_surface.hpp"

namespace vcl::backends::headless {

struct RenderingContext : Context {
    EGLContext egl = EGL_NO_CONTEXT;
    // Copies depth and stencil across a swap (presentation.hpp); only for double-buffered formats
    // that have either, else EGL_NO_CONTEXT.
    EGLContext carrier = EGL_NO_CONTEXT;
    const Format* format = nullptr;
};

Context* CreateContext(Surface* surface);
void DeleteContext(Context* context);
bool MakeCurrent(Surface* surface, Context* context);
bool SwapBuffers(Surface* surface);

// For window_surface.cpp, when the calling thread renders into the surface: after its pbuffers
// were re-created, bind the context to the new back one; before the surface dies, keep the
// context current without a surface (EGL_KHR_surfaceless_context) so that GL calls stay harmless.
void RebindAfterRecreate(const WindowSurface& surface);
void ForgetSurface(const WindowSurface& surface);

}  // namespace vcl::backends::headless
