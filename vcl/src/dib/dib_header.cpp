// Reading and writing DIB headers. The reader accepts the header versions that real files carry
// and checks every size before the caller allocates anything.
#include "dib/dib_header.hpp"

#include <cmath>

#include "dib/little_endian.hpp"
#include "vcl/System.hpp"

namespace vcl::graphics {
namespace {

// The size field is the only thing that tells header versions apart. Each size listed here keeps
// its common fields at the offsets ReadInfoHeader uses. The 12-byte core header has a different
// layout and is handled separately by ParseDibHeader.
bool IsKnownInfoHeaderSize(std::uint32_t size) {
    // 40 info, 52/56 with the masks inside (V2/V3), 64 (an older extended header), 108 V4, 124 V5.
    return size == 40 || size == 52 || size == 56 || size == 64 || size == kV4HeaderSize ||
           size == kV5HeaderSize;
}

bool IsKnownBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Both sides must already be positive. The side limits are tested first, so the product stays at
// or below 2^30. An image of 32768 x 8192 is exactly 2^28 pixels and passes, while one more row
// fails.
void CheckDimensions(std::int64_t width, std::int64_t height) {
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        ThrowInvalidBitmap("image of " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels exceeds the limit of " + std::to_string(kMaxSide) + " x " +
                           std::to_string(kMaxSide) + " and " + std::to_string(kMaxPixels) +
                           " pixels");
}

// Reads the width, height, depth, compression and resolution of a 40-byte-or-longer header.
// Returns biClrUsed.
std::uint32_t ReadInfoHeader(const std::uint8_t* data, DibFormat& f) {
    // The caller has checked that the whole header is present, so these fixed offsets need no
    // bounds checks.
    std::int32_t width = GetI32(data + 4);
    std::int32_t height = GetI32(data + 8);
    f.bitCount = GetU16(data + 14);
    f.compression = GetU32(data + 16);
    f.xPelsPerMeter = GetI32(data + 24);
    f.yPelsPerMeter = GetI32(data + 28);
    if (width <= 0) ThrowInvalidBitmap("width " + std::to_string(width) + " is not positive");
    // INT32_MIN has no positive counterpart in 32 bits, so the negation that stores the height
    // below would overflow.
    if (height == 0 || height == INT32_MIN)
        ThrowInvalidBitmap("height " + std::to_string(height) + " is not valid");
    f.topDown = height < 0;
    CheckDimensions(width, f.topDown ? -std::int64_t(height) : height);
    f.width = width;
    f.height = f.topDown ? -height : height;
    return GetU32(data + 32);
}

// A core header has no compression field, so it arrives here with the kBiRgb default and passes.
void CheckCompression(const DibFormat& f) {
    switch (f.compression) {
    case kBiRgb: return;
    case kBiBitfields:
        if (f.bitCount != 16 && f.bitCount != 32)
            ThrowInvalidBitmap("BI_BITFIELDS needs 16 or 32 bits per pixel, not " +
                               std::to_string(f.bitCount));
        return;
    case kBiRle8:
    case kBiRle4: ThrowInvalidBitmap("run-length encoded bitmaps are not supported");
    default: ThrowInvalidBitmap("unsupported compression " + std::to_string(f.compression));
    }
}

}  // namespace

[[noreturn]] void ThrowInvalidBitmap(const std::string& reason) {
    throw EInvalidGraphic("Bitmap image is not valid: " + reason);
}

// Rounds the row's bits up to whole 32-bit words. Three pixels at 24 bits are 72 bits: (72 + 31) /
// 32 = 3 words, or 12 bytes, of which 9 hold pixels.
std::size_t DibRowBytes(int width, int bitCount) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
}

std::uint64_t DibImageBytes(const DibFormat& format) {
    return static_cast<std::uint64_t>(DibRowBytes(format.width, format.bitCount)) *
           static_cast<std::uint64_t>(format.height);
}

// With alphaMask at 0, a 32-bit BI_RGB format satisfies IsPlainRgb32 and takes the direct copy
// path in the row conversions.
void SetDefaultMasks(DibFormat& f) {
    f.alphaMask = 0;
    if (f.bitCount == 16) {
        f.redMask = 0x7C00; f.greenMask = 0x03E0; f.blueMask = 0x001F;
    } else if (f.bitCount == 24 || f.bitCount == 32) {
        f.redMask = 0xFF0000; f.greenMask = 0x00FF00; f.blueMask = 0x0000FF;
    } else {
        f.redMask = f.greenMask = f.blueMask = 0;
    }
}

ParsedDibHeader ParseDibHeader(const std::uint8_t* data, std::size_t size) {
    // Even the size field needs four bytes before it can be read.
    if (size < 4) ThrowInvalidBitmap("truncated bitmap header");
    const std::uint32_t headerSize = GetU32(data);
    ParsedDibHeader result;
    DibFormat& f = result.format;
    std::uint32_t colorsUsed = 0;
    std::size_t entryBytes = 4;  // RGBQUAD; the core header's table holds RGBTRIPLEs

    if (headerSize == kCoreHeaderSize) {
        if (size < kCoreHeaderSize) ThrowInvalidBitmap("truncated bitmap header");
        // Core header sides are unsigned 16-bit values, so there is no negative height and topDown
        // stays false.
        f.width = GetU16(data + 4);
        f.height = GetU16(data + 6);
        f.bitCount = GetU16(data + 10);
        if (f.width == 0 || f.height == 0) ThrowInvalidBitmap("image has no pixels");
        CheckDimensions(f.width, f.height);
        if (f.bitCount == 16 || f.bitCount == 32)
            ThrowInvalidBitmap(std::to_string(f.bitCount) + " bits per pixel needs a longer header");
        // Table entries after a core header are three bytes each, without the reserved fourth
        // byte.
        entryBytes = 3;
    } else if (IsKnownInfoHeaderSize(headerSize)) {
        if (size < headerSize) ThrowInvalidBitmap("truncated bitmap header");
        colorsUsed = ReadInfoHeader(data, f);
    } else {
        ThrowInvalidBitmap("unsupported header size " + std::to_string(headerSize));
    }
    // This must come before the shift by bitCount below and before any row conversion, which
    // divides by or switches on the depth.
    if (!IsKnownBitCount(f.bitCount))
        ThrowInvalidBitmap("unsupported depth of " + std::to_string(f.bitCount) + " bits per pixel");
    CheckCompression(f);

    // Both branches above ensured size >= headerSize, so the unsigned size - pos cannot wrap.
    std::size_t pos = headerSize;
    if (f.compression == kBiBitfields) {
        // Offset 40 serves both layouts: it is the first byte after a plain info header and the
        // place of the mask fields inside a longer one.
        const std::uint8_t* masks = data + 40;
        if (headerSize == kInfoHeaderSize) {  // the masks follow a plain info header
            if (size - pos < 12) ThrowInvalidBitmap("truncated colour masks");
            pos += 12;
        }
        f.redMask = GetU32(masks);
        f.greenMask = GetU32(masks + 4);
        f.blueMask = GetU32(masks + 8);
        // The alpha mask occupies bytes 52 to 55, so a 52-byte header ends before it.
        f.alphaMask = headerSize >= 56 ? GetU32(masks + 12) : 0;
        // Alpha is left out of the test: a format with only an alpha mask has no colour and is
        // refused.
        if ((f.redMask | f.greenMask | f.blueMask) == 0) ThrowInvalidBitmap("colour masks are empty");
    } else {
        SetDefaultMasks(f);
    }

    // Depths above 8 bits may carry an optimisation palette (biClrUsed entries); nothing reads it,
    // and the file header's pixel offset steps over it, so it is not counted here.
    if (f.bitCount <= 8) {
        const std::uint32_t maxColors = 1u << f.bitCount;
        // A count of 0 means a full table, so 4 bits per pixel gives 16 entries. A smaller count
        // is accepted, and a larger one is refused.
        const std::uint32_t count = colorsUsed ? colorsUsed : maxColors;
        if (count > maxColors)
            ThrowInvalidBitmap("colour table of " + std::to_string(count) + " entries is too large for " +
                               std::to_string(f.bitCount) + " bits per pixel");
        // Dividing the remaining bytes avoids a multiplication and runs before the table is
        // allocated. With 50 bytes left and 4-byte entries only 12 fit, so a table of 16 is
        // refused.
        if ((size - pos) / entryBytes < count) ThrowInvalidBitmap("truncated colour table");
        f.colorTable.resize(count);
        for (std::uint32_t i = 0; i < count; ++i, pos += entryBytes) {
            const std::uint8_t* e = data + pos;
            f.colorTable[i] = static_cast<Pixel>(e[0]) | static_cast<Pixel>(e[1]) << 8 |
                              static_cast<Pixel>(e[2]) << 16;
        }
    }
    result.bytes = pos;
    return result;
}

// Must agree with what WriteInfoHeader writes, since callers size the buffer by it. A 256-colour
// format takes 40 + 4 * 256 = 1064 bytes.
std::size_t InfoHeaderBytes(const DibFormat& format) {
    std::size_t bytes = kInfoHeaderSize;
    if (format.compression == kBiBitfields) bytes += 12;
    if (format.bitCount <= 8) bytes += 4 * format.colorTable.size();
    return bytes;
}

// Does no bounds checking: out must have room for InfoHeaderBytes(f) bytes.
void WriteInfoHeader(const DibFormat& f, std::uint8_t* out) {
    const bool paletted = f.bitCount <= 8;
    PutU32(out, kInfoHeaderSize);
    PutI32(out + 4, f.width);
    PutI32(out + 8, f.topDown ? -f.height : f.height);
    PutU16(out + 12, 1);
    PutU16(out + 14, static_cast<std::uint16_t>(f.bitCount));
    PutU32(out + 16, f.compression);
    // Within the reader's size limits this is at most 2^30, so it fits the 32-bit field.
    PutU32(out + 20, static_cast<std::uint32_t>(DibImageBytes(f)));
    PutI32(out + 24, f.xPelsPerMeter);
    PutI32(out + 28, f.yPelsPerMeter);
    PutU32(out + 32, paletted ? static_cast<std::uint32_t>(f.colorTable.size()) : 0);
    PutU32(out + 36, 0);
    std::uint8_t* p = out + kInfoHeaderSize;
    if (f.compression == kBiBitfields) {
        PutU32(p, f.redMask);
        PutU32(p + 4, f.greenMask);
        PutU32(p + 8, f.blueMask);
        p += 12;
    }
    if (paletted)
        for (Pixel entry : f.colorTable) {
            // The mask keeps the reserved fourth byte of each entry zero.
            PutU32(p, entry & 0x00FFFFFF);
            p += 4;
        }
}

// At 96 pixels per inch, 96 / 0.0254 is about 3779.5, which rounds to 3780.
std::int32_t PelsPerMeterFromPpi(int pixelsPerInch) {
    return static_cast<std::int32_t>(std::lround(pixelsPerInch / 0.0254));
}

}  // namespace vcl::graphics
