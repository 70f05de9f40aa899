// The headless backend: windows are EGL pbuffers on Mesa's surfaceless platform, rendered by
// desktop OpenGL (compatibility profile). The default backend; see headless_backend.cpp.
#pragma once

#include "backends/backend.hpp"

namespace vcl::backends {

// The backend's table. It always starts: when EGL does not, OpenGLUnavailable says why.
const Backend* HeadlessBackend();

}  // namespace vcl::backends
