// Drawing on a DC with cairo: the DC's pixels under a rectangle are read into a cairo image
// surface, drawn on, and written back through StretchDIBits, so cairo draws wherever the canvas
// can write (a bitmap's memory DC, a printer page) and reads what the DC shows.
#pragma once

#include <cairo.h>

#include <functional>

#include "vcl/Graphics.hpp"

namespace vcl::graphics {

// Calls draw with a context in the DC's coordinates, limited to Area; false (nothing drawn) when
// the area is empty or the DC cannot be read.
bool DrawWithCairo(HDC DC, const TRect& Area, const std::function<void(cairo_t*)>& Draw);

}  // namespace vcl::graphics
