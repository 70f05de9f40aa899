// The calling thread's last-error code (GetLastError), as the win32 calls set it on failure.
#pragma once

#include "vcl/Windows.hpp"

namespace vcl::win32 {

void SetError(DWORD code) noexcept;

// Sets the error and returns result, for `return FailWith(ERROR_..., FALSE);`.
template <class T>
inline T FailWith(DWORD code, T result) noexcept {
    SetError(code);
    return result;
}

}  // namespace vcl::win32
