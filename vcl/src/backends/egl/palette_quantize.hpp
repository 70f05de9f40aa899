// What a palette format shows: its frame buffer holds palette indices, the display shows the
// realised palette's colour for each. Here the frame is rendered in 8-8-8 and turned into what the
// 8-bit format would show when the window's pixels are read.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/egl/egl_formats.hpp"

namespace vcl::backends::egl {

// Rewrites w x h pixels (0x00RRGGBB words, strideBytes apart) in place.
//   Rgb332:     index = the channel bits the format's descriptor gives (red 3 at shift 0, green 3
//               at shift 3, blue 2 at shift 6), taken from the top of each 8-bit channel;
//               the pixel becomes palette[index].
//   ColorIndex: the pixel becomes the nearest palette entry (squared RGB distance, the lowest
//               index on ties).
// With no realised palette, or for an index the palette does not reach, the colour is the one
// the format's bits spread evenly over 0..255 give (index i: ((i >> shift) & mask) * 255 / mask
// per channel), the palette a 3-3-2 display starts with.
// The window's realised palette becomes a copy of entries; false, with the palette kept, for a
// negative count or missing entries.
bool KeepRealisedPalette(std::vector<PALETTEENTRY>& palette, const PALETTEENTRY* entries, int count);

void QuantizeThroughPalette(const Format& format, const std::vector<PALETTEENTRY>& palette,
                            std::uint32_t* pixels, int w, int h, int strideBytes);

}  // namespace vcl::backends::egl
