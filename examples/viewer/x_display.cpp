// Kept in a file of its own: Xlib's macros (None, Bool, Status, ...) would rewrite names in the
// framework's headers.
#include "x_display.hpp"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

bool XDisplayOpens() {
    const char* backend = std::getenv("LUMIVANE_BACKEND");
    if (backend && std::strcmp(backend, "headless") == 0) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}
