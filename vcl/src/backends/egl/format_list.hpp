// The pixel-format operations of a backend's table, for any EGL backend: each is instantiated with
// the backend's function that returns its format list (egl_formats.hpp), e.g.
//   .PixelFormatCount = egl::FormatCount<headless::Formats>,
#pragma once

#include <vector>

#include "backends/egl/egl_formats.hpp"
#include "backends/egl/egl_start.hpp"

namespace vcl::backends::egl {

using FormatList = const std::vector<Format>& (*)();

template <FormatList Formats>
int FormatCount() {
    return static_cast<int>(Formats().size());
}

template <FormatList Formats>
bool DescribeFormat(int format, PIXELFORMATDESCRIPTOR* out) {
    const Format* f = FindFormat(Formats(), format);
    if (!f || !out) return false;
    *out = f->pfd;
    return true;
}

// Null when the list has formats; else why not: EGL did not start (StartFailure), or it started
// and offers none.
template <FormatList Formats>
const char* OpenGLUnavailable() {
    if (!Formats().empty()) return nullptr;
    if (const char* why = StartFailure()) return why;
    return NoPixelFormatMessage();
}

}  // namespace vcl::backends::egl
