// Standard colour tables.
#include "dib/standard_palettes.hpp"

namespace vcl::graphics {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<Pixel>& MonochromePalette() {
    static const std::vector<Pixel> table{0x000000, 0xFFFFFF};
    return table;
}

const std::vector<Pixel>& StandardPalette16() {
    static const std::vector<Pixel> table{
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    return table;
}

const std::vector<Pixel>& DefaultPalette256() {
    static const std::vector<Pixel> table = [] {
        std::vector<Pixel> t = StandardPalette16();
        // Steps of 51 reach 255 at 5. Blue varies fastest, so a cube colour sits at 16 + 36r + 6g
        // + b.
        for (Pixel r = 0; r < 6; ++r)
            for (Pixel g = 0; g < 6; ++g)
                for (Pixel b = 0; b < 6; ++b) t.push_back(r * 51 << 16 | g * 51 << 8 | b * 51);
        for (Pixel i = 1; i <= 24; ++i) {
            // Gives greys from 10 to 244, leaving out black and white, which the table already
            // has. The total is 16 + 216 + 24 = 256.
            Pixel v = i * 255 / 25;
            t.push_back(v << 16 | v << 8 | v);
        }
        return t;
    }();
    return table;
}

const std::vector<Pixel>& DefaultPaletteFor(int bitCount) {
    static const std::vector<Pixel> none;
    switch (bitCount) {
    case 1: return MonochromePalette();
    case 4: return StandardPalette16();
    case 8: return DefaultPalette256();
    default: return none;
    }
}

}  // namespace vcl::graphics
