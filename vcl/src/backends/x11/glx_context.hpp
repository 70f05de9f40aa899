// Rendering contexts of the GLX path, what each thread has bound, and presentation.
//
// A double-buffered window presents on SwapBuffers (glXSwapBuffers: Mesa copies the back buffer
// into the X window through shared memory), keeping the frame for captures first while they may
// come (glx_frame.hpp). A single-buffered format draws into the same kind of buffer, which
// presenting leaves as it was, and is presented, as on the EGL path, when it is flushed through
// SwapBuffers, when its thread binds something else, and before it is read.
#pragma once

#include "backends/backend.hpp"
#include "backends/x11/glx_surface.hpp"
// Last: Xlib's macros (None, Bool, Status, ...) would otherwise rewrite names in the headers above.
#include <GL/glx.h>

namespace vcl::backends::x11 {

struct GlxContext : Context {
    GLXContext glx = nullptr;
    const GlxFormat* format = nullptr;
};

Context* GlxCreateContext(Surface* surface);
void GlxDeleteContext(Context* context);
bool GlxMakeCurrent(Surface* surface, Context* context);
bool GlxSwapBuffers(Surface* surface);

// For glx_surface.cpp, about the calling thread's binding: shows a single-buffered window's
// drawing; around the replacement of a window's GLX drawable, keeps the context that renders into
// it current without a drawable and then binds it to the new one; before a window goes, leaves
// the context current without a drawable.
bool GlxPresentSingleBuffered(WindowSurface& surface);
// Whether the calling thread's GLX context is current on the window.
bool GlxBoundHere(const WindowSurface& surface);
void GlxReleaseBeforeRecreate(const WindowSurface& surface);
void GlxRebindAfterRecreate(const WindowSurface& surface);
void GlxForgetSurface(const WindowSurface& surface);

// Once the server has gone: finishes what the calling thread's GLX context queued and leaves it
// current no more, so that the program's own GL calls (a paint under way, with the context it
// made current long before) do nothing rather than have Mesa ask the dead server for the window's
// size and render into a buffer of whatever size the failed request left. Nothing on the EGL
// path (no GLX context is current there).
void GlxReleaseAfterLoss();

}  // namespace vcl::backends::x11
