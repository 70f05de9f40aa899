// TColor (0x00BBGGRR, or a system-colour code) and the graphics layer's Pixel (0x00RRGGBB).
#pragma once

#include "dib/dib_header.hpp"
#include "vcl/Graphics.hpp"

namespace vcl::graphics {

inline Pixel PixelFromColor(TColor color) {
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

inline TColor ColorFromPixel(Pixel p) {
    return static_cast<TColor>((p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF));
}

}  // namespace vcl::graphics
