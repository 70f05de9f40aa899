// The process's EGL display on the surfaceless platform.
#pragma once

#include <EGL/egl.h>

namespace vcl::backends::headless {

// The display, initialised on the first call (once per process) and terminated at exit; also binds
// desktop OpenGL as the calling thread's EGL API (EGL keeps the API per thread). EGL_NO_DISPLAY
// when EGL cannot start, and then every operation of the backend fails.
EGLDisplay Display();

}  // namespace vcl::backends::headless
