// The headless pixel formats: those of the surfaceless display's pbuffer configs
// (egl/egl_formats.hpp).
#pragma once

#include <vector>

#include "backends/egl/egl_formats.hpp"

namespace vcl::backends::headless {

using egl::Format;
using egl::PaletteMode;

// Index 1 up (Formats()[index - 1]); built once, on first use. Empty when EGL did not start.
const std::vector<Format>& Formats();
// The format of a Win32 index, or null.
const Format* FindFormat(int index);

}  // namespace vcl::backends::headless
