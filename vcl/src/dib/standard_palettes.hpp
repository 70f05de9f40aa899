// The colour tables a palette-based bitmap gets when nothing else gives it one.
#pragma once

#include <vector>

#include "dib/dib_header.hpp"

namespace vcl::graphics {

// Black and white.
const std::vector<Pixel>& MonochromePalette();
// The sixteen standard colours in their usual order: black, maroon, green, olive, navy, purple,
// teal, silver, grey, red, lime, yellow, blue, fuchsia, aqua, white.
const std::vector<Pixel>& StandardPalette16();
// 256 entries: the sixteen standard colours, a 6 x 6 x 6 colour cube and 24 greys.
const std::vector<Pixel>& DefaultPalette256();
// The table above for a depth of 1, 4 or 8 bits; empty for deeper formats.
const std::vector<Pixel>& DefaultPaletteFor(int bitCount);

}  // namespace vcl::graphics
