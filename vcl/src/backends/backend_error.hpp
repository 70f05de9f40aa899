// Why a backend operation failed. An operation that returns false or null records its cause just
// before it does, in the calling thread's last backend error (the way SDL keeps SDL_GetError): the
// interface below it that refused (EGL, the X server, the start-up choice), the call, its error
// code and the code's name. The win32 layer that called the operation clears the error first and
// maps a cause it finds to a last-error code (win32/backend_failure.hpp).
//
// With LUMIVANE_DEBUG=1 in the environment every recorded cause is also written to stderr as one
// line, e.g. "EGL: eglMakeCurrent: EGL_BAD_MATCH".
#pragma once

#include <cstddef>

namespace vcl::backends {

enum class ErrorSource : int {
    Unset,     // nothing recorded ("None" is a macro of Xlib)
    Egl,       // code: eglGetError()
    X,         // code: the X protocol error code (BadAlloc ...); 0 for the connection itself
    GL,        // code: glGetError()
    Platform,  // the start-up choice of the backend; code 0
    Injected,  // a test's recording decorator failed the operation; code 0 unless the test gave one
};

struct BackendError {
    ErrorSource source = ErrorSource::Unset;
    const char* call = "";  // a string literal: "eglMakeCurrent", "XCreateWindow"
    int code = 0;
    char text[320] = {};    // the code's name ("EGL_BAD_MATCH"), or a sentence
};

// Records the cause; text is copied (and cut to fit).
void SetBackendError(ErrorSource source, const char* call, int code, const char* text) noexcept;
// The calling thread's last recorded cause; source is Unset when nothing was recorded since the
// last ClearBackendError.
const BackendError& LastBackendError() noexcept;
void ClearBackendError() noexcept;

// "EGL", "X", "GL", "backend", "recording".
const char* SourceName(ErrorSource source) noexcept;

// Whether LUMIVANE_DEBUG=1 (read once); DebugLine writes one line to stderr when it is.
bool DebugEnabled() noexcept;
void DebugLine(const char* line) noexcept;

}  // namespace vcl::backends
