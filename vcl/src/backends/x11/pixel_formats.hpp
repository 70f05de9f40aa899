// The x11 pixel formats: those of the EGL configs that make window surfaces for the screen's
// default visual (egl/egl_formats.hpp), which is the visual every window is made with.
#pragma once

#include <vector>

#include "backends/egl/egl_formats.hpp"

namespace vcl::backends::x11 {

using egl::Format;

// Index 1 up; built once, on first use. Empty when the display did not open.
const std::vector<Format>& Formats();

}  // namespace vcl::backends::x11
