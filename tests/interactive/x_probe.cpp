/*
 * Asks the X server about its cursor and windows over one connection of its own, opened at the
 * first question and kept for the rest of the process. Without a connection the answers are false,
 * 0 or a default WindowState.
 */
#include "interactive/x_probe.hpp"

#include <X11/Xlib.h>
#ifdef LUMIVANE_HAVE_XFIXES
#include <X11/extensions/Xfixes.h>
#endif

#include "backends/x11/display_opening.hpp"

namespace xprobe {
namespace {

Display* Connection() {
    static Display* x = vcl::backends::x11::OpenXDisplay().display;
    return x;
}

}  // namespace

bool HaveXFixes() {
#ifdef LUMIVANE_HAVE_XFIXES
    int event = 0, error = 0;
    return Connection() && XFixesQueryExtension(Connection(), &event, &error);
#else
    return false;
#endif
}

unsigned long ShownCursorSerial() {
#ifdef LUMIVANE_HAVE_XFIXES
    if (!HaveXFixes()) return 0;
    XFixesCursorImage* image = XFixesGetCursorImage(Connection());
    if (!image) return 0;
    const unsigned long serial = image->cursor_serial;
    XFree(image);
    return serial;
#else
    return 0;
#endif
}

WindowState StateOf(xdriver::XWindowId w) {
    XWindowAttributes a{};
    if (!Connection() || !w || !XGetWindowAttributes(Connection(), w, &a)) return {};
    // IsViewable asks more than being mapped: a mapped window under an unmapped ancestor counts as
    // not mapped.
    return WindowState{a.map_state == IsViewable, a.override_redirect != 0};
}

}  // namespace xprobe
