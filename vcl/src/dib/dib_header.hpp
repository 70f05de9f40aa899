// The device-independent bitmap (DIB) header: what a BITMAPINFO describes, read from and written to
// the byte layout that .bmp files, GetDIB and StretchDIBits share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vcl::graphics {

// Inside the graphics layer a pixel is a 32-bit word read little-endian from the bytes B, G, R, A:
// 0xAARRGGBB, the layout of a 32-bit DIB row and of what a window shows. A is 0 for opaque
// formats; only a file with an alpha mask fills it.
using Pixel = std::uint32_t;

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

constexpr std::size_t kFileHeaderSize = 14;  // BITMAPFILEHEADER
constexpr std::size_t kCoreHeaderSize = 12;  // BITMAPCOREHEADER, the oldest layout
constexpr std::size_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::size_t kV4HeaderSize = 108;
constexpr std::size_t kV5HeaderSize = 124;

// The largest image a decoder accepts: each side at most kMaxSide pixels and at most kMaxPixels in
// all (1 GiB of 32-bit pixels). Checked before anything is allocated, together with the rule that
// every byte of pixel data must be present, so that a hostile header cannot ask for more memory
// than its own file size justifies.
constexpr std::int64_t kMaxSide = 32768;
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28;
// The largest .bmp file worth reading: the largest image at 32 bits a pixel (no row of a smaller
// depth is longer), and 1 MiB for the headers, the colour table and any gap before the pixels.
constexpr std::uint64_t kMaxBmpFileBytes = std::uint64_t(kMaxPixels) * 4 + (1u << 20);

struct DibFormat {
    int width = 0;
    int height = 0;        // number of rows, always positive
    bool topDown = false;  // the first row in memory is the top row (negative biHeight)
    int bitCount = 32;     // 1, 4, 8, 16, 24 or 32
    std::uint32_t compression = kBiRgb;
    // Channel masks of 16- and 32-bit formats (the BI_RGB defaults are filled in when parsing).
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
    std::vector<Pixel> colorTable;  // bitCount <= 8 only; entries 0x00RRGGBB
    std::int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
};

// Bytes of one row of pixels, padded to a multiple of 4.
std::size_t DibRowBytes(int width, int bitCount);
// Bytes of all rows.
std::uint64_t DibImageBytes(const DibFormat& format);

// Raises EInvalidGraphic with "Bitmap image is not valid: <reason>".
[[noreturn]] void ThrowInvalidBitmap(const std::string& reason);

// Reads a BITMAPCOREHEADER, BITMAPINFOHEADER (with the three masks that follow it under
// BI_BITFIELDS), or V2..V5 header, and the colour table after it, from data[0, size). Returns the
// format and the number of bytes those records take (where packed pixels begin). Malformed,
// unsupported or oversized headers raise EInvalidGraphic.
struct ParsedDibHeader {
    DibFormat format;
    std::size_t bytes = 0;
};
ParsedDibHeader ParseDibHeader(const std::uint8_t* data, std::size_t size);

// The channel masks a BI_RGB DIB of this depth implies (5-5-5 at 16 bits, 8-8-8 at 32).
void SetDefaultMasks(DibFormat& format);

// Writing: a BITMAPINFOHEADER, then the three masks under BI_BITFIELDS, then the colour table.
std::size_t InfoHeaderBytes(const DibFormat& format);
void WriteInfoHeader(const DibFormat& format, std::uint8_t* out);

// biXPelsPerMeter for a resolution in pixels per inch: round(ppi / 0.0254).
std::int32_t PelsPerMeterFromPpi(int pixelsPerInch);

}  // namespace vcl::graphics
