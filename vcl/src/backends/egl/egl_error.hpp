// EGL's side of a backend failure's cause (backend_error.hpp).
#pragma once

#include <EGL/egl.h>

namespace vcl::backends::egl {

// "EGL_BAD_MATCH" ...; "an unknown EGL error" for a code EGL does not define.
const char* ErrorName(EGLint error) noexcept;

// Records the calling thread's eglGetError() as the cause of call's failure, and returns false, for
// `if (!eglMakeCurrent(...)) return egl::Failed("eglMakeCurrent");`.
bool Failed(const char* call) noexcept;

// Records that the backend's display is not there because EGL did not start (with StartFailure's
// account), and returns false.
bool NotStarted() noexcept;

// Records a GL error (glGetError's code) as the cause of call's failure, and returns false.
bool FailedGL(const char* call, unsigned error) noexcept;

}  // namespace vcl::backends::egl
