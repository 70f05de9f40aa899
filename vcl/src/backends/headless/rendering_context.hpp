// Rendering contexts of the headless backend (egl/rendering_context.hpp) and its presentation.
#pragma once

#include "backends/backend.hpp"
#include "backends/headless/window_surface.hpp"

namespace vcl::backends::headless {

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
