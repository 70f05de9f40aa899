// The headless pixel formats: the usable EGL configs of the display, each as a single-buffered and
// a double-buffered format, then the classic generic 8-bit formats that a true-colour driver no
// longer offers (3-3-2 RGB and 8-bit colour index). Those need a palette: they render on an 8-8-8
// config, and what the window shows is quantised through the window's realised palette.
#pragma once

#include <EGL/egl.h>

#include <vector>

#include "vcl/Windows.hpp"

namespace vcl::backends::headless {

enum class PaletteMode { None, Rgb332, ColorIndex };

struct Format {
    PIXELFORMATDESCRIPTOR pfd;
    EGLConfig config;
    bool doubleBuffered;
    PaletteMode palette;
};

// Index 1 up (Formats()[index - 1]); built once, on first use. Empty when EGL did not start.
const std::vector<Format>& Formats();
// The format of a Win32 index, or null.
const Format* FindFormat(int index);

}  // namespace vcl::backends::headless
