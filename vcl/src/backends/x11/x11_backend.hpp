// The x11 backend: every window is an X window inside its parent's, drawn through EGL window
// surfaces on the X server of $DISPLAY; see x11_backend.cpp.
#pragma once

#include "backends/backend.hpp"

namespace vcl::backends {

// The backend's table, or null when $DISPLAY does not open or EGL does not start on it (the
// calling thread's last backend error then says why).
const Backend* X11Backend();

}  // namespace vcl::backends
