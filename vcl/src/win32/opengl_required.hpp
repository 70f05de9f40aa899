// The pixel-format calls are where a program first needs OpenGL. A machine on which it never
// started (no EGL vendor, no driver, no format) is not a failure to hide behind a 0 or FALSE
// that a caller may ignore and go on to draw nothing: it raises, saying what is missing.
#pragma once

#include "backends/backend.hpp"

namespace vcl::win32 {

// Raises EOSError with the backend's account of what is missing, unless OpenGL is there.
void RequireOpenGL(const backends::Backend& backend);

}  // namespace vcl::win32
