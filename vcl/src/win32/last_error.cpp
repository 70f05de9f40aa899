/*
 * Keeps one last-error code per thread, so a failing call on one thread never overwrites another's
 * code.
 */
#include "win32/last_error.hpp"

namespace vcl::win32 {
namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

void SetError(DWORD code) noexcept { t_lastError = code; }

}  // namespace vcl::win32

namespace vcl {

DWORD GetLastError() { return win32::t_lastError; }
void SetLastError(DWORD dwErrCode) { win32::SetError(dwErrCode); }

}  // namespace vcl
