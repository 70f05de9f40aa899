// Rendering contexts of the x11 backend (egl/rendering_context.hpp) and presentation.
//
// A double-buffered window presents on SwapBuffers (eglSwapBuffers: Mesa puts the back buffer into
// the X window). A single-buffered format has no front buffer of its own that the X server shows,
// so its surface keeps its buffer across presentations (EGL_BUFFER_PRESERVED) and is presented
// when it is flushed through SwapBuffers, when its thread binds something else, and before it is
// read: what it shows is then what was drawn.
//
// Before it presents, a double-buffered window keeps a copy of the frame for captures
// (presented_frame.hpp).
#pragma once

#include "backends/backend.hpp"
#include "backends/x11/window_surface.hpp"

namespace vcl::backends::x11 {

Context* CreateContext(Surface* surface);
void DeleteContext(Context* context);
bool MakeCurrent(Surface* surface, Context* context);
bool SwapBuffers(Surface* surface);

// For window_surface.cpp, about the calling thread's binding: shows a single-buffered surface's
// drawing in its X window; around the replacement of a surface's EGL surface, keeps the context
// that renders into it current without a surface (EGL_KHR_surfaceless_context) and then binds it to
// the new one; before a surface dies, leaves the context current without a surface.
bool PresentSingleBuffered(WindowSurface& surface);
void ReleaseBeforeRecreate(const WindowSurface& surface);
void RebindAfterRecreate(const WindowSurface& surface);
void ForgetSurface(const WindowSurface& surface);

}  // namespace vcl::backends::x11
