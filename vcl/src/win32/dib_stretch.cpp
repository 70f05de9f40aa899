#include "win32/dib_stretch.hpp"

#include "dib/dib_pixels.hpp"
#include "vcl/Graphics.hpp"

namespace vcl::win32 {
namespace {

// Enough for the largest header, its masks and a full 256-entry colour table. StretchDIBits is
// handed a BITMAPINFO without its size; the reader stops at what the header says it holds.
constexpr std::size_t kMaxBitmapInfoBytes = graphics::kV5HeaderSize + 12 + 256 * 4;

// The source pixel for destination offset d of extent n over a source extent of m: the one
// under the centre of the destination pixel.
int SourceOffset(int d, int n, int m) {
    return static_cast<int>((2 * std::int64_t(d) + 1) * m / (2 * std::int64_t(n)));
}

}  // namespace

std::optional<DibStretch> DibStretch::Parse(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                                            int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                                            UINT usage, DWORD rop) {
    if (!bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY) return std::nullopt;
    if (!destWidth || !destHeight || !srcWidth || !srcHeight) return std::nullopt;
    DibStretch s;
    try {
        s.dib_ = graphics::ParseDibHeader(reinterpret_cast<const std::uint8_t*>(info), kMaxBitmapInfoBytes).format;
    } catch (const EInvalidGraphic&) {
        return std::nullopt;
    }
    s.mirrorX_ = (destWidth < 0) != (srcWidth < 0);
    s.mirrorY_ = (destHeight < 0) != (srcHeight < 0);
    if (destWidth < 0) xDest += destWidth, destWidth = -destWidth;
    if (destHeight < 0) yDest += destHeight, destHeight = -destHeight;
    if (srcWidth < 0) xSrc += srcWidth, srcWidth = -srcWidth;
    if (srcHeight < 0) ySrc += srcHeight, srcHeight = -srcHeight;
    s.bits_ = static_cast<const std::uint8_t*>(bits);
    s.xDest_ = xDest, s.yDest_ = yDest, s.destWidth_ = destWidth, s.destHeight_ = destHeight;
    s.xSrc_ = xSrc, s.srcWidth_ = srcWidth, s.srcHeight_ = srcHeight;
    s.srcTop_ = s.dib_.topDown ? ySrc : s.dib_.height - ySrc - srcHeight;
    s.sourceRow_.resize(static_cast<std::size_t>(s.dib_.width));
    return s;
}

bool DibStretch::StretchRow(int dy, int dx0, int dx1, std::uint32_t* out) {
    const int sy = srcTop_ + SourceOffset(mirrorY_ ? destHeight_ - 1 - dy : dy, destHeight_, srcHeight_);
    if (sy < 0 || sy >= dib_.height) return false;
    if (sy != unpackedRow_) {
        const std::size_t rowBytes = graphics::DibRowBytes(dib_.width, dib_.bitCount);
        graphics::UnpackDibRow(dib_, bits_ + rowBytes * std::size_t(dib_.topDown ? sy : dib_.height - 1 - sy),
                               sourceRow_.data());
        unpackedRow_ = sy;
    }
    for (int dx = dx0; dx < dx1; ++dx) {
        const int sx = xSrc_ + SourceOffset(mirrorX_ ? destWidth_ - 1 - dx : dx, destWidth_, srcWidth_);
        if (sx >= 0 && sx < dib_.width) out[dx - dx0] = sourceRow_[std::size_t(sx)];
    }
    return true;
}

}  // namespace vcl::win32
