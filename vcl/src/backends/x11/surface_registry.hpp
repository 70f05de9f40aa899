// The surfaces of the process by their X windows: events name an X window, the pump delivers them
// for its surface. A surface is in the registry from its creation until it is destroyed, so an
// event that arrives for a window already gone finds nothing and is dropped.
#pragma once

#include "backends/x11/window_surface.hpp"

namespace vcl::backends::x11 {

void RegisterSurface(WindowSurface& surface);
void UnregisterSurface(const WindowSurface& surface);
// Null when no live surface has that window.
WindowSurface* FindSurface(::Window window);

}  // namespace vcl::backends::x11
