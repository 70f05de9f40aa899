// Converting DIB rows (1 to 32 bits per pixel, padded, in either row order) to and from Pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "dib/dib_header.hpp"

namespace vcl::graphics {

// One row: format.width pixels to or from the packed bytes of a row (DibRowBytes long).
void UnpackDibRow(const DibFormat& format, const std::uint8_t* row, Pixel* out);
void PackDibRow(const DibFormat& format, const Pixel* in, std::uint8_t* row);
// Pixels x .. x + count - 1 of one row; packing leaves the other pixels' bits as they are.
void UnpackDibSpan(const DibFormat& format, const std::uint8_t* row, int x, int count, Pixel* out);
void PackDibSpan(const DibFormat& format, const Pixel* in, int x, int count, std::uint8_t* row);

// Reads DibImageBytes(format) bytes of packed rows into format.width * format.height Pixels, top
// row first. Colour indices past the end of the table read as black.
void UnpackDibPixels(const DibFormat& format, const std::uint8_t* bits, Pixel* out);

// Writes Pixels (top row first) as packed rows in the format's order and depth, padding zeroed.
// Depths of 8 bits and less take the nearest colour-table entry; the table must not be empty.
void PackDibPixels(const DibFormat& format, const Pixel* in, std::uint8_t* bits);

// Whether the format's pixels are the words Pixels are (32 bits, bytes B, G, R, 0; no alpha).
bool IsPlainRgb32(const DibFormat& format);

// Whether converting rows of `from` to `to` (of the same width) is a copy of their bytes: 24 bits
// to 24, and the plain 32-bit layout (bytes B, G, R, 0) to itself.
bool RowsCopyAsIs(const DibFormat& from, const DibFormat& to);
// One row between two such formats, as UnpackDibRow then PackDibRow convert it: the pixels'
// bytes, with a 32-bit pixel's fourth byte and a 24-bit row's padding written as zero.
void CopyDibRow(const DibFormat& format, const std::uint8_t* from, std::uint8_t* to);

// Index of the table entry closest to p (least squared RGB distance, the first one on a tie).
int NearestColorIndex(const std::vector<Pixel>& table, Pixel p);

}  // namespace vcl::graphics
