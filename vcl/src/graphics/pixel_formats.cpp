// Pixel formats and their DIB layouts.
#include "graphics/pixel_formats.hpp"

#include "dib/standard_palettes.hpp"

namespace vcl::graphics {
namespace {

// Compares the colour masks alone; alphaMask and compression have no say in the match.
bool Masks(const DibFormat& f, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return f.redMask == r && f.greenMask == g && f.blueMask == b;
}

void SetBitfields565(DibFormat& f) {
    f.compression = kBiBitfields;
    f.redMask = 0xF800;
    f.greenMask = 0x07E0;
    f.blueMask = 0x001F;
    f.alphaMask = 0;
}

}  // namespace

DibFormat DibFormatFor(TPixelFormat format, int width, int height, std::int32_t pelsPerMeter) {
    DibFormat f;
    f.width = width;
    f.height = height;
    f.xPelsPerMeter = f.yPelsPerMeter = pelsPerMeter;
    switch (format) {
    case pf1bit: f.bitCount = 1; break;
    case pf4bit: f.bitCount = 4; break;
    case pf8bit: f.bitCount = 8; break;
    case pf15bit: f.bitCount = 16; break;
    case pf16bit: f.bitCount = 16; break;
    case pf24bit: f.bitCount = 24; break;
    case pfDevice:
    case pf32bit:
    case pfCustom: f.bitCount = 32; break;
    }
    // The colour table and the default masks depend on the depth, so both wait until the switch
    // has set bitCount.
    f.colorTable = DefaultPaletteFor(f.bitCount);
    SetDefaultMasks(f);
    // pf15bit and pf16bit both have bitCount 16, and this step is what tells them apart. It comes
    // after SetDefaultMasks so that the 5-6-5 masks are the ones that stay.
    if (format == pf16bit) SetBitfields565(f);
    return f;
}

DibFormat StorageFormatFor(const DibFormat& file, TPixelFormat& format) {
    DibFormat f = file;
    f.topDown = false;
    switch (f.bitCount) {
    case 1: format = pf1bit; break;
    case 4: format = pf4bit; break;
    case 8: format = pf8bit; break;
    case 24: format = pf24bit; break;
    case 16:
        // Alpha is dropped at 16 bits: a file with masks 0x7C00, 0x03E0, 0x001F and an alpha bit
        // of 0x8000 is still held as pf15bit.
        f.alphaMask = 0;
        if (Masks(f, 0x7C00, 0x03E0, 0x001F)) {
            f.compression = kBiRgb;
            format = pf15bit;
        } else if (Masks(f, 0xF800, 0x07E0, 0x001F)) {
            format = pf16bit;
        } else {
            f.compression = kBiBitfields;
            format = pfCustom;
        }
        break;
    // Any depth not listed above ends here too, and the file's own masks give way to the default
    // ones.
    default:
        f.bitCount = 32;
        f.compression = kBiRgb;
        SetDefaultMasks(f);
        format = pf32bit;
        break;
    }
    return f;
}

std::int32_t ScreenPelsPerMeter() {
    // A memory DC answers for the screen.
    HDC dc = CreateCompatibleDC(nullptr);
    const int ppi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
    if (dc) DeleteDC(dc);
    // Without a DC, or with a resolution of 0 from it, 96 pixels per inch is assumed.
    return PelsPerMeterFromPpi(ppi > 0 ? ppi : 96);
}

}  // namespace vcl::graphics
