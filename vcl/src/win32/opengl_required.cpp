/*
 * Turns the backend's report of missing OpenGL into an exception; null means available.
 */
#include "win32/opengl_required.hpp"

#include "vcl/System.hpp"

namespace vcl::win32 {

void RequireOpenGL(const backends::Backend& backend) {
    if (const char* missing = backend.OpenGLUnavailable()) throw EOSError(missing);
}

}  // namespace vcl::win32
