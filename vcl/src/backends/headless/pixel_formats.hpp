// The headless pixel formats: those of the surfaceless display's pbuffer configs
// (egl/egl_formats.hpp).
#pragma once

#include <vector>

#include "backends/egl/egl_formats.hpp"

namespace vcl::backends::headless {

using egl::Format;

// Index 1 up (Formats()[index - 1]); built once, on first use. Empty when EGL did not start.
const std::vector<Format>& Formats();

}  // namespace vcl::backends::headless
