/*
 * Turns rendered 24-bit pixels into the colours an 8-bit palette window would show. A table of 256
 * shown colours is built once per call from the realised palette, with spread colours at the
 * indices it lacks. Pixels are then replaced in place, either through an index made of their
 * channel bits or through a nearest-colour search whose results are remembered for the call.
 */
#include "backends/egl/palette_quantize.hpp"

#include <array>
#include <unordered_map>

namespace vcl::backends::egl {
namespace {

constexpr std::uint32_t Pack(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

// The 3-3-2 spread: what an index shows before any palette is realised.
std::uint32_t SpreadColour(int index) {
    // Index 83 (binary 01 010 011) has red 3, green 2 and blue 1, which give 109, 72 and 85 after
    // integer division.
    int r = (index >> 0 & 7) * 255 / 7;
    int g = (index >> 3 & 7) * 255 / 7;
    int b = (index >> 6 & 3) * 255 / 3;
    return Pack(r, g, b);
}

std::array<std::uint32_t, 256> ShownColours(const std::vector<PALETTEENTRY>& palette) {
    std::array<std::uint32_t, 256> shown{};
    for (int i = 0; i < 256; ++i) {
        if (static_cast<std::size_t>(i) < palette.size()) {
            const PALETTEENTRY& e = palette[static_cast<std::size_t>(i)];
            shown[static_cast<std::size_t>(i)] = Pack(e.peRed, e.peGreen, e.peBlue);
        } else {
            shown[static_cast<std::size_t>(i)] = SpreadColour(i);
        }
    }
    return shown;
}

// Keeps the top bits of each channel and moves them to the descriptor's shifts: with 3-3-2 bits at
// 0, 3 and 6, 0xFF8040 gives 7 | 4 << 3 | 1 << 6 = 103.
int Rgb332Index(const PIXELFORMATDESCRIPTOR& pfd, std::uint32_t px) {
    int r = px >> 16 & 0xFF, g = px >> 8 & 0xFF, b = px & 0xFF;
    return (r >> (8 - pfd.cRedBits)) << pfd.cRedShift | (g >> (8 - pfd.cGreenBits)) << pfd.cGreenShift |
           (b >> (8 - pfd.cBlueBits)) << pfd.cBlueShift;
}

std::uint32_t Nearest(const std::array<std::uint32_t, 256>& shown, int count, std::uint32_t px) {
    int r = px >> 16 & 0xFF, g = px >> 8 & 0xFF, b = px & 0xFF;
    long best = -1;
    std::uint32_t bestColour = 0;
    for (int i = 0; i < count; ++i) {
        std::uint32_t c = shown[static_cast<std::size_t>(i)];
        long dr = r - static_cast<int>(c >> 16 & 0xFF), dg = g - static_cast<int>(c >> 8 & 0xFF),
             db = b - static_cast<int>(c & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        // A negative best means no candidate yet; the strict comparison keeps the lower index on a
        // tie.
        if (best < 0 || d < best) best = d, bestColour = c;
    }
    return bestColour;
}

}  // namespace

void QuantizeThroughPalette(const Format& format, const std::vector<PALETTEENTRY>& palette,
                            std::uint32_t* pixels, int w, int h, int strideBytes) {
    if (format.palette == PaletteMode::None) return;
    const std::array<std::uint32_t, 256> shown = ShownColours(palette);
    // The search must not match the spread colours that pad a short palette: with 16 realised
    // entries it looks at those 16, with none at all 256.
    int entries = palette.empty() ? 256 : static_cast<int>(palette.size() < 256 ? palette.size() : 256);
    std::unordered_map<std::uint32_t, std::uint32_t> nearestSeen;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * strideBytes);
        for (int x = 0; x < w; ++x) {
            // With the top byte masked off, equal colours share one key in nearestSeen.
            std::uint32_t px = row[x] & 0x00FFFFFF;
            if (format.palette == PaletteMode::Rgb332) {
                row[x] = shown[static_cast<std::size_t>(Rgb332Index(format.pfd, px) & 0xFF)];
            } else {
                auto it = nearestSeen.find(px);
                if (it == nearestSeen.end()) it = nearestSeen.emplace(px, Nearest(shown, entries, px)).first;
                row[x] = it->second;
            }
        }
    }
}

bool KeepRealisedPalette(std::vector<PALETTEENTRY>& palette, const PALETTEENTRY* entries, int count) {
    if (count < 0 || (count > 0 && !entries)) return false;
    // A count of 0 empties the palette, which brings the spread colours back.
    palette.assign(entries, entries + count);
    return true;
}

}  // namespace vcl::backends::egl
