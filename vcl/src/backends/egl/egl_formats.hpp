// The Win32 pixel formats of an EGL display, shared by the backends that render through EGL: the
// usable configs of the display, each as a single-buffered and a double-buffered format, then the
// classic generic 8-bit formats that a true-colour driver no longer offers (3-3-2 RGB and 8-bit
// colour index). Those need a palette: they render on an 8-8-8 config, and what the window shows
// is quantised through the window's realised palette (palette_quantize.hpp).
#pragma once

#include <EGL/egl.h>

#include <vector>

#include "backends/config_formats.hpp"
#include "vcl/Windows.hpp"

namespace vcl::backends::egl {

struct Format {
    PIXELFORMATDESCRIPTOR pfd;
    EGLConfig config;
    bool doubleBuffered;
    PaletteMode palette;
};

// The formats of display, in Win32's order (index 1 is the first). surfaceType is the EGL surface
// bit the backend draws windows with (EGL_PBUFFER_BIT, EGL_WINDOW_BIT); nativeVisual, when not 0,
// keeps only the configs of that native visual (an X visual id: the one the windows are made with).
std::vector<Format> BuildFormats(EGLDisplay display, EGLint surfaceType, EGLint nativeVisual = 0);

// Formats[index - 1], or null when index is out of range.
const Format* FindFormat(const std::vector<Format>& formats, int index);

// Compatibility-profile desktop OpenGL, so that OpenGL 1.1 immediate mode works; no sharing.
EGLContext CreateCompatibilityContext(EGLDisplay display, EGLConfig config);

}  // namespace vcl::backends::egl
