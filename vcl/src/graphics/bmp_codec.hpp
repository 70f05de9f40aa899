// The .bmp file format over byte buffers: BITMAPFILEHEADER, a DIB header, the colour table, rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "dib/dib_header.hpp"

namespace vcl::graphics {

struct BmpImage {
    // As the file describes it: depth, colour table, masks, resolution. topDown tells the row
    // order of the file; pixels are always top row first.
    DibFormat format;
    std::vector<Pixel> pixels;  // format.width * format.height
};

// Reads 1-, 4-, 8-, 16-, 24- and 32-bit files, BI_RGB and BI_BITFIELDS, either row order, with
// core (12-byte), info (40) and V2..V5 headers. Raises EInvalidGraphic ("Bitmap image is not
// valid: <reason>") for a malformed, truncated, unsupported or oversized file; sizes are checked
// and the pixel data must be complete before the pixels are allocated.
BmpImage DecodeBmp(const std::uint8_t* data, std::size_t size);

// Writes a file with a BITMAPINFOHEADER, bottom-up rows padded to 4 bytes, in format.bitCount:
// 24 or 32 bits BI_RGB, 16 bits (5-5-5 BI_RGB or the masks under BI_BITFIELDS), or 1, 4, 8 bits
// with the format's colour table (each pixel takes its nearest entry). pixels: top row first.
std::vector<std::uint8_t> EncodeBmp(const DibFormat& format, const Pixel* pixels);

// The same file from rows that are already packed in the format (a DIB section's bits, in the
// format's row order), copied as they are and handed to `write` in pieces: the headers, then the
// rows bottom row first (all of them in one piece when the DIB is bottom-up, as the file is). A
// format that cannot be written raises EInvalidGraphic before the first piece.
using BmpPieceWriter = std::function<void(const std::uint8_t* data, std::size_t size)>;
void WriteDibAsBmp(const DibFormat& format, const std::uint8_t* bits, const BmpPieceWriter& write);

}  // namespace vcl::graphics
