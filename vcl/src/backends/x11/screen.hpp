// The X screen as Win32 reports a screen: its size in pixels, its depth, and its resolution: the
// one the desktop asks programs to draw at (the Xft.dpi resource, what desktops set when they
// scale) when there is one, else what the screen's size in millimetres gives.
#pragma once

#include "backends/backend.hpp"

namespace vcl::backends::x11 {

// Measured on first use and kept: the same after the server has gone.
ScreenMetrics X11Screen();

}  // namespace vcl::backends::x11
