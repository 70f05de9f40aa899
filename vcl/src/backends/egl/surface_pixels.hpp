// Reading a window's frame with glReadPixels, from the EGL surface that a reader context
// (reader_binding.hpp) is current on; shared by the backends that keep their frames in EGL
// surfaces (headless: the front pbuffer; x11: the window surface's preserved back buffer).
#pragma once

#include <cstdint>

#include "backends/read_pixels.hpp"

namespace vcl::backends::egl {

// Reads the part `on` of a request at (x, y) in window coordinates (inside the surface, which is
// surfaceHeight rows high; bgra and strideBytes as ReadWindowPixels lays them out) from the
// current read surface's colour buffer, with the fourth byte of every pixel zero. Leaves the
// request's other pixels alone. False when GL refused the read.
bool ReadCurrentFrame(const PixelSpan& on, int surfaceHeight, int x, int y, std::uint32_t* bgra, int strideBytes);

}  // namespace vcl::backends::egl
