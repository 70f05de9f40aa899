// What a top-level window is to the window manager: its class and protocols (the close button
// comes back as WM_DELETE_WINDOW), that it stands where the program puts it, its title, and its
// activation.
#pragma once

#include "backends/backend.hpp"
#include "backends/x11/window_surface.hpp"
#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {

// For a new top-level window, before it is first mapped; and before it is destroyed.
void SetUpTopLevel(const Connection& c, WindowSurface& surface);
void TearDownTopLevel(WindowSurface& surface);

// _NET_WM_NAME in UTF-8 and WM_NAME as the ICCCM encodes text (Latin-1, else compound text), and
// the same as the icon's name: an iconified window shows its caption too.
void SetSurfaceTitle(Surface* surface, const char* utf8);

// The keyboard to the window when it is viewable (XSetInputFocus; refused requests are dropped),
// and the window manager asked to raise and activate it when it says it can (_NET_ACTIVE_WINDOW).
void ActivateSurface(Surface* surface);

}  // namespace vcl::backends::x11
