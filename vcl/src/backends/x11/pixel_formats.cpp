/*
 * Builds the window formats of the connection's visual once and hands out that one list.
 */
#include "backends/x11/pixel_formats.hpp"

#include <X11/Xlib.h>

#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {

const std::vector<Format>& Formats() {
    // An empty list is kept too: a later successful Open() does not refill it.
    static const std::vector<Format> formats = [] {
        const Connection* c = Open();
        if (!c) return std::vector<Format>{};
        return egl::BuildFormats(c->egl, EGL_WINDOW_BIT, static_cast<EGLint>(XVisualIDFromVisual(c->visual)));
    }();
    return formats;
}

}  // namespace vcl::backends::x11
