// The last-error code of a Win32 call whose backend operation failed: taken from the cause the
// operation recorded (backends/backend_error.hpp), so that a caller of GetLastError can tell a
// lack of memory from a refused format, a dead window or a lost connection.
//
//   backends::ClearBackendError();
//   if (!backend.MakeCurrent(surface, context)) return FailFromBackend(ERROR_INVALID_HANDLE, FALSE);
#pragma once

#include "backends/backend_error.hpp"
#include "vcl/Windows.hpp"
#include "win32/last_error.hpp"

namespace vcl::win32 {

// The code that fits cause; `otherwise` when it names none (no cause, or an injected failure
// without one), which is the code the call gives for a failure of that operation.
DWORD ErrorForCause(const backends::BackendError& cause, DWORD otherwise) noexcept;

// Sets the code for the calling thread's last backend error and returns result.
template <class T>
inline T FailFromBackend(DWORD otherwise, T result) noexcept {
    SetError(ErrorForCause(backends::LastBackendError(), otherwise));
    return result;
}

}  // namespace vcl::win32
