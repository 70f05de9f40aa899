// Popup surfaces of the x11 backend: top-level X windows that the window manager never sees
// (override-redirect), for menus and hints. They stand where the program places them, over the
// managed windows, with no frame; save-under asks the server to keep what they cover, so that
// closing one repaints nothing beneath it where the server can. They hear the pointer in them
// and their exposures, but not the keyboard focus: the window system never gives them the
// keyboard, which stays with the program's active window.
#pragma once

#include "backends/backend.hpp"

namespace vcl::backends::x11 {

Surface* CreatePopupSurface(int width, int height);

}  // namespace vcl::backends::x11
