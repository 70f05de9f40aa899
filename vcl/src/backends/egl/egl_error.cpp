/*
 * Turns EGL and GL failures into the calling thread's backend error. Each recording function
 * returns false, so a failing operation can record and return in one statement. Failed fetches the
 * code itself, FailedGL is handed one, and NotStarted uses a fixed code with the start-up account.
 */
#include "backends/egl/egl_error.hpp"

#include <GL/gl.h>

#include "backends/backend_error.hpp"
#include "backends/egl/egl_start.hpp"

namespace vcl::backends::egl {

const char* ErrorName(EGLint error) noexcept {
    switch (error) {
        case EGL_SUCCESS: return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
        case EGL_BAD_CURRENT_SURFACE: return "EGL_BAD_CURRENT_SURFACE";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_NATIVE_PIXMAP: return "EGL_BAD_NATIVE_PIXMAP";
        case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
        case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
        case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
        case EGL_CONTEXT_LOST: return "EGL_CONTEXT_LOST";
        default: return "an unknown EGL error";
    }
}

bool Failed(const char* call) noexcept {
    // eglGetError reports the latest EGL call on this thread and resets the code to EGL_SUCCESS,
    // so no other EGL call may come between the failure and this one.
    const EGLint error = eglGetError();
    SetBackendError(ErrorSource::Egl, call, error, ErrorName(error));
    return false;
}

bool NotStarted() noexcept {
    // The start-up account replaces the code's name when there is one, so the record explains the
    // cause while code stays EGL_NOT_INITIALIZED.
    const char* why = StartFailure();
    SetBackendError(ErrorSource::Egl, "eglInitialize", EGL_NOT_INITIALIZED, why ? why : "EGL_NOT_INITIALIZED");
    return false;
}

// The code is a parameter because glGetError clears the flag it returns: a caller that has already
// read it could not fetch it again here.
bool FailedGL(const char* call, unsigned error) noexcept {
    const char* name = "an unknown GL error";
    switch (error) {
        case GL_INVALID_ENUM: name = "GL_INVALID_ENUM"; break;
        case GL_INVALID_VALUE: name = "GL_INVALID_VALUE"; break;
        case GL_INVALID_OPERATION: name = "GL_INVALID_OPERATION"; break;
        case GL_STACK_OVERFLOW: name = "GL_STACK_OVERFLOW"; break;
        case GL_STACK_UNDERFLOW: name = "GL_STACK_UNDERFLOW"; break;
        case GL_OUT_OF_MEMORY: name = "GL_OUT_OF_MEMORY"; break;
        case 0x0506: name = "GL_INVALID_FRAMEBUFFER_OPERATION"; break;
    }
    SetBackendError(ErrorSource::GL, call, static_cast<int>(error), name);
    return false;
}

}  // namespace vcl::backends::egl
