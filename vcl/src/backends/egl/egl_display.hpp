// What every EGL backend does with its display besides opening it (egl_start.hpp): binding desktop
// OpenGL per thread, and giving the display back at exit.
#pragma once

#include <EGL/egl.h>

namespace vcl::backends::egl {

// Binds desktop OpenGL as the calling thread's EGL API (EGL keeps the API per thread), once per
// thread; every operation that is about to call EGL on a thread asks for it first.
void BindDesktopOpenGL();

// At exit: releases the calling thread's context and gives everything of the display back. Other
// threads' bindings are released by eglTerminate's deferred deletion; nothing of ours calls EGL on
// the display after this.
void ReleaseDisplay(EGLDisplay display);

}  // namespace vcl::backends::egl
