// The pointer: the cursor a window shows under it, and where it is.
#pragma once

#include "backends/backend.hpp"

namespace vcl::backends::x11 {

// The standard shapes are the X cursor font's, made once each and kept; Hidden is a cursor with
// no visible pixel.
void SetSurfaceCursor(Surface* surface, PointerShape shape);
// On the screen; false when the pointer is on another screen of the display, or the server is gone.
bool QueryPointer(int* rootX, int* rootY);
// An active grab of the pointer for the surface's window (owner events: our own windows still
// hear it as usual); refused grabs (another client holds one) are dropped.
void GrabPointer(Surface* surface, bool grab);

}  // namespace vcl::backends::x11
