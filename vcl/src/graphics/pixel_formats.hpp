// TPixelFormat and the DIB layouts that hold each format.
#pragma once

#include "dib/dib_header.hpp"
#include "vcl/Graphics.hpp"

namespace vcl::graphics {

// The DIB of a new bitmap in the format: pfDevice is the screen's 32 bits; palette formats take
// their standard table; pfCustom, which has no layout of its own, gets 32 bits as well.
DibFormat DibFormatFor(TPixelFormat format, int width, int height, std::int32_t pelsPerMeter);

// How a decoded file is held: its own depth and colour table; 16-bit 5-5-5 as pf15bit (BI_RGB),
// 5-6-5 as pf16bit, other 16-bit masks as pfCustom; every 32-bit layout as plain pf32bit.
DibFormat StorageFormatFor(const DibFormat& file, TPixelFormat& format);

// The screen's resolution in pixels per metre, for biXPelsPerMeter of new bitmaps.
std::int32_t ScreenPelsPerMeter();

}  // namespace vcl::graphics
