// StretchDIBits' arithmetic, shared by every DC kind that takes it: the request parsed and its
// mirrored extents made positive, then the destination row by row, each destination pixel taking
// the source pixel under its centre. A DC decides which destination pixels it has and where they
// go; pixels whose source lies outside the DIB keep what the DC had there.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dib/dib_header.hpp"
#include "vcl/Windows.hpp"

namespace vcl::win32 {

class DibStretch {
public:
    // The request, or nothing when it draws nothing: bad arguments, a header that does not parse,
    // an extent of 0, a colour use or raster operation other than DIB_RGB_COLORS and SRCCOPY.
    static std::optional<DibStretch> Parse(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                                           int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                                           UINT usage, DWORD rop);

    // The destination rectangle (extents positive) and the rows StretchDIBits reports.
    int XDest() const { return xDest_; }
    int YDest() const { return yDest_; }
    int DestWidth() const { return destWidth_; }
    int DestHeight() const { return destHeight_; }
    int ScanLines() const { return srcHeight_; }

    // Destination row dy (0 is the rectangle's top), columns [dx0, dx1) relative to XDest(): each
    // pixel whose source lies in the DIB is written to out[dx - dx0]. False when the row's source
    // lies outside the DIB (out untouched).
    bool StretchRow(int dy, int dx0, int dx1, std::uint32_t* out);

private:
    DibStretch() = default;
    graphics::DibFormat dib_;
    const std::uint8_t* bits_ = nullptr;
    int xDest_ = 0, yDest_ = 0, destWidth_ = 0, destHeight_ = 0;
    int xSrc_ = 0, srcTop_ = 0, srcWidth_ = 0, srcHeight_ = 0;
    bool mirrorX_ = false, mirrorY_ = false;
    std::vector<std::uint32_t> sourceRow_;  // the last source row unpacked
    int unpackedRow_ = -1;
};

}  // namespace vcl::win32
