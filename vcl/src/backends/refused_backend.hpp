// What start-up chooses when LUMIVANE_BACKEND asks for a backend that this build does not have, or
// one that cannot start here (x11 without a display): a table that does nothing and fails every
// operation with the reason as its cause, so that nothing silently runs on another backend. The
// win32 layer raises the reason at the first window and the first pixel-format call
// (win32/platform_required.hpp).
#pragma once

#include "backends/backend.hpp"

namespace vcl::backends {

// The table; why is kept (it must outlive the process's use of the backend).
const Backend* RefusedBackend(const char* why);

}  // namespace vcl::backends
