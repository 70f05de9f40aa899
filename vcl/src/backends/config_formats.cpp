// cColorBits is the config's buffer size (32, 24 or 16); the channel shifts are those of the native
// pixel layout (A8R8G8B8 / X8R8G8B8 / R5G6B5). Accumulation buffers are reported as absent (0
// bits): the contexts have none.
#include "backends/config_formats.hpp"

namespace vcl::backends {
namespace {

// Fills in what true-colour and generic formats share; the caller adds the pixel type and colour
// fields. The depth and stencil sizes are those of the config that really renders, even under an
// 8-bit generic format.
PIXELFORMATDESCRIPTOR BaseDescriptor(const ConfigChannels& c, DWORD flags, bool doubleBuffered) {
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    p.nVersion = 1;
    p.iLayerType = PFD_MAIN_PLANE;
    p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | flags | (doubleBuffered ? PFD_DOUBLEBUFFER : 0);
    p.cDepthBits = static_cast<BYTE>(c.depth);
    p.cStencilBits = static_cast<BYTE>(c.stencil);
    return p;
}

PIXELFORMATDESCRIPTOR DescribeConfig(const ConfigChannels& c, bool doubleBuffered) {
    PIXELFORMATDESCRIPTOR p = BaseDescriptor(c, 0, doubleBuffered);
    p.iPixelType = PFD_TYPE_RGBA;
    p.cColorBits = static_cast<BYTE>(c.bufferSize);
    p.cRedBits = static_cast<BYTE>(c.red);
    p.cGreenBits = static_cast<BYTE>(c.green);
    p.cBlueBits = static_cast<BYTE>(c.blue);
    p.cAlphaBits = static_cast<BYTE>(c.alpha);
    // A red size of 5 is enough to tell 5-6-5 from the 8-bit layouts, provided the configs passed
    // ClassicLayout. Blue then takes bits 0-4, green 5-10 and red 11-15.
    if (c.red == 5) {
        p.cRedShift = 11, p.cGreenShift = 5, p.cBlueShift = 0;
    } else {
        p.cRedShift = 16, p.cGreenShift = 8, p.cBlueShift = 0;
        p.cAlphaShift = c.alpha ? 24 : 0;
    }
    return p;
}

// Describes an 8-bit format whose colour fields come from mode, not from c. In 3-3-2 red sits
// lowest: bits 0-2 red, 3-5 green, 6-7 blue. Colour index leaves the channel sizes and shifts at
// zero.
PIXELFORMATDESCRIPTOR DescribeGeneric(const ConfigChannels& c, PaletteMode mode, bool doubleBuffered) {
    PIXELFORMATDESCRIPTOR p = BaseDescriptor(c, PFD_GENERIC_FORMAT | PFD_NEED_PALETTE, doubleBuffered);
    p.cColorBits = 8;
    if (mode == PaletteMode::Rgb332) {
        p.iPixelType = PFD_TYPE_RGBA;
        p.cRedBits = 3, p.cRedShift = 0;
        p.cGreenBits = 3, p.cGreenShift = 3;
        p.cBlueBits = 2, p.cBlueShift = 6;
    } else {
        p.iPixelType = PFD_TYPE_COLORINDEX;
    }
    return p;
}

// The config the generic formats render on, or -1 when there is no 8-8-8 config.
int ConfigForGenericFormats(const std::vector<ConfigChannels>& configs) {
    // The two bonuses outweigh any realistic depth and stencil sum, and depth 24 with stencil 8
    // outweighs missing alpha. For example, 24/8 with alpha scores 1048576 + 392 = 1048968, while
    // 32/0 without alpha scores 524288 + 512 = 524800 and loses.
    auto score = [](const ConfigChannels& c) {
        int s = c.depth * 16 + c.stencil;
        if (c.depth == 24 && c.stencil == 8) s += 1 << 20;
        if (c.alpha == 0) s += 1 << 19;
        return s;
    };
    int best = -1;
    for (int i = 0; i < static_cast<int>(configs.size()); ++i) {
        const ConfigChannels& c = configs[static_cast<std::size_t>(i)];
        // The strict comparison keeps the earliest config on a tie. Testing red alone relies on
        // the list holding classic layouts only.
        if (c.red == 8 && (best < 0 || score(c) > score(configs[static_cast<std::size_t>(best)]))) best = i;
    }
    return best;
}

}  // namespace

bool ClassicLayout(const ConfigChannels& c) {
    const bool rgb888 = c.red == 8 && c.green == 8 && c.blue == 8 && (c.alpha == 0 || c.alpha == 8);
    const bool rgb565 = c.red == 5 && c.green == 6 && c.blue == 5 && c.alpha == 0;
    return rgb888 || rgb565;
}

// Config i yields the 1-based formats 2i+1 (single-buffered) and 2i+2 (double-buffered). Two
// configs thus fill 1-4, and the generic formats follow as 5-8: 3-3-2 single and double, then
// colour index single and double. Changing the loop order renumbers the formats programs select
// by.
std::vector<PlannedFormat> PlanFormats(const std::vector<ConfigChannels>& configs) {
    std::vector<PlannedFormat> formats;
    for (int i = 0; i < static_cast<int>(configs.size()); ++i)
        for (bool doubleBuffered : {false, true})
            formats.push_back({DescribeConfig(configs[static_cast<std::size_t>(i)], doubleBuffered), i, doubleBuffered,
                               PaletteMode::None});
    if (const int g = ConfigForGenericFormats(configs); g >= 0) {
        for (PaletteMode mode : {PaletteMode::Rgb332, PaletteMode::ColorIndex})
            for (bool doubleBuffered : {false, true})
                formats.push_back({DescribeGeneric(configs[static_cast<std::size_t>(g)], mode, doubleBuffered), g,
                                   doubleBuffered, mode});
    }
    return formats;
}

}  // namespace vcl::backends
