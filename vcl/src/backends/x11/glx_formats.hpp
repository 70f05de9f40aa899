// The x11 pixel formats on the GLX path: those of the GLX FBConfigs of the screen's default
// visual (the one every window is made with), described and ordered as the EGL path describes its
// configs (egl/egl_formats.hpp): each usable config as a single-buffered and a double-buffered
// format, then the generic 8-bit palette formats (3-3-2 RGB, colour index) on an 8-8-8 config.
//
// Every format draws on a double-buffered FBConfig: Mesa's software GLX presents a window's back
// buffer by copying it into the window and leaves it as it was, so a single-buffered format draws
// into that buffer and presents it whenever its drawing must show (glx_context.hpp), and what was
// drawn stays readable for captures. A single-buffered FBConfig would keep its front buffer in the
// X window, which only the server could give back.
#pragma once

#include <vector>

#include "backends/x11/pixel_formats.hpp"
// Last: Xlib's macros (None, Bool, Status, ...) would otherwise rewrite names in the headers above.
#include <GL/glx.h>

namespace vcl::backends::x11 {

using egl::Format;

struct GlxFormat {
    Format common;  // the descriptor, buffering and palette; common.config is unused (null)
    GLXFBConfig config = nullptr;
};

// Index 1 up; built once, on first use. Empty when the display did not open or GLX offers nothing.
const std::vector<GlxFormat>& GlxFormats();
const GlxFormat* FindGlxFormat(int index);
// The GLX format whose common part a surface carries.
const GlxFormat* GlxFormatOf(const Format* common);

}  // namespace vcl::backends::x11
