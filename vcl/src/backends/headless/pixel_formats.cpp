/*
 * Builds the pbuffer format list once and leaves it unchanged, so pointers to its entries stay
 * valid while windows live.
 */
#include "backends/headless/pixel_formats.hpp"

#include "backends/headless/egl_display.hpp"

namespace vcl::backends::headless {

const std::vector<Format>& Formats() {
    static const std::vector<Format> formats = [] {
        EGLDisplay d = Display();
        return d == EGL_NO_DISPLAY ? std::vector<Format>{} : egl::BuildFormats(d, EGL_PBUFFER_BIT);
    }();
    return formats;
}

}  // namespace vcl::backends::headless
