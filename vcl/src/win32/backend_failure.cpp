/*
 * Turns the recorded cause of a failed backend operation into a Win32 error code. The cause's
 * source picks the table, because the same number means different things in EGL, X and GL, and
 * that table maps the code. Whatever a table does not list comes back as the caller's own
 * fallback.
 */
#include "win32/backend_failure.hpp"

#include <EGL/egl.h>
#include <GL/gl.h>

namespace vcl::win32 {
namespace {

DWORD ForEgl(int code, DWORD otherwise) {
    // EGL_SUCCESS has no case, so it gives the fallback and a failed call never reports success.
    switch (code) {
        case EGL_BAD_ALLOC: return ERROR_NOT_ENOUGH_MEMORY;
        case EGL_BAD_MATCH:
        case EGL_BAD_CONFIG: return ERROR_INVALID_PIXEL_FORMAT;  // the config does not fit the surface
        case EGL_BAD_ATTRIBUTE:
        case EGL_BAD_PARAMETER: return ERROR_INVALID_PARAMETER;
        case EGL_BAD_ACCESS: return ERROR_BUSY;  // current on another thread
        case EGL_BAD_CONTEXT: return ERROR_INVALID_HANDLE;
        case EGL_BAD_SURFACE:
        case EGL_BAD_CURRENT_SURFACE:
        case EGL_BAD_NATIVE_WINDOW:
        case EGL_BAD_NATIVE_PIXMAP: return ERROR_INVALID_WINDOW_HANDLE;
        case EGL_NOT_INITIALIZED:
        case EGL_BAD_DISPLAY: return ERROR_NOT_READY;
        case EGL_CONTEXT_LOST: return ERROR_CONNECTION_ABORTED;
        default: return otherwise;
    }
}

// The core protocol's error codes (X.h: BadValue 2, BadWindow 3, BadPixmap 4, BadMatch 8,
// BadDrawable 9, BadAccess 10, BadAlloc 11); 0 is the connection itself.
DWORD ForX(int code, DWORD otherwise) {
    switch (code) {
        // Zero is a cause of its own here, while in ForGL it is GL_NO_ERROR and takes the default.
        case 0: return ERROR_CONNECTION_ABORTED;
        case 2:
        case 8: return ERROR_INVALID_PARAMETER;
        case 3:
        case 4:
        case 9: return ERROR_INVALID_WINDOW_HANDLE;
        case 10: return ERROR_ACCESS_DENIED;
        case 11: return ERROR_NOT_ENOUGH_MEMORY;
        default: return otherwise;
    }
}

DWORD ForGL(int code, DWORD otherwise) {
    switch (code) {
        case GL_OUT_OF_MEMORY: return ERROR_NOT_ENOUGH_MEMORY;
        case GL_INVALID_ENUM:
        case GL_INVALID_VALUE:
        case GL_INVALID_OPERATION: return ERROR_INVALID_PARAMETER;
        default: return otherwise;
    }
}

}  // namespace

DWORD ErrorForCause(const backends::BackendError& cause, DWORD otherwise) noexcept {
    using backends::ErrorSource;
    switch (cause.source) {
        case ErrorSource::Egl: return ForEgl(cause.code, otherwise);
        case ErrorSource::X: return ForX(cause.code, otherwise);
        case ErrorSource::GL: return ForGL(cause.code, otherwise);
        // The code is ignored for this source: every platform failure reads as unsupported.
        case ErrorSource::Platform: return ERROR_NOT_SUPPORTED;
        case ErrorSource::Injected:
        case ErrorSource::Unset: break;
    }
    // Injected and unset causes end here whatever their code, as would a source value outside the
    // enumeration.
    return otherwise;
}

}  // namespace vcl::win32
