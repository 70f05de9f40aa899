// The bitmap objects behind HBITMAPs.
#include "win32/gdi_bitmap.hpp"

#include <algorithm>

#include "graphics/dib_pixels.hpp"

namespace vcl::win32 {

GdiBitmap::GdiBitmap(graphics::DibFormat format)
    : format_(std::move(format)),
      rowBytes_(graphics::DibRowBytes(format_.width, format_.bitCount)),
      bits_(static_cast<std::size_t>(graphics::DibImageBytes(format_)), 0) {}

std::uint8_t* GdiBitmap::Row(int y) {
    return bits_.data() + rowBytes_ * static_cast<std::size_t>(format_.topDown ? y : format_.height - 1 - y);
}

const std::uint8_t* GdiBitmap::Row(int y) const { return const_cast<GdiBitmap*>(this)->Row(y); }

void GdiBitmap::ReadPixels(int x, int y, int w, int h, Pixel* out, int strideBytes) const {
    for (int row = 0; row < h; ++row) {
        Pixel* dst = reinterpret_cast<Pixel*>(reinterpret_cast<std::uint8_t*>(out) +
                                              static_cast<std::ptrdiff_t>(row) * strideBytes);
        std::fill(dst, dst + w, 0);
        const int sy = y + row;
        if (sy < 0 || sy >= Height()) continue;
        const int x0 = std::max(x, 0), x1 = std::min(x + w, Width());
        if (x0 < x1) graphics::UnpackDibSpan(format_, Row(sy), x0, x1 - x0, dst + (x0 - x));
    }
}

void GdiBitmap::WritePixels(int x, int y, int w, int h, const Pixel* in, int strideBytes) {
    const int x0 = std::max(x, 0), x1 = std::min(x + w, Width());
    if (x0 >= x1) return;
    for (int row = 0; row < h; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= Height()) continue;
        const Pixel* src = reinterpret_cast<const Pixel*>(reinterpret_cast<const std::uint8_t*>(in) +
                                                          static_cast<std::ptrdiff_t>(row) * strideBytes);
        graphics::PackDibSpan(format_, src + (x0 - x), x0, x1 - x0, Row(sy));
    }
}

void GdiBitmap::Fill(Pixel color) {
    std::vector<Pixel> row(static_cast<std::size_t>(Width()), color);
    for (int y = 0; y < Height(); ++y) graphics::PackDibRow(format_, row.data(), Row(y));
}

HBITMAP NewBitmap(const graphics::DibFormat& format) {
    const std::int64_t w = format.width, h = format.height;
    if (w <= 0 || h <= 0 || w > graphics::kMaxSide || h > graphics::kMaxSide || w * h > graphics::kMaxPixels)
        return nullptr;
    switch (format.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return nullptr;
    }
    return RegisterAs<HBITMAP>(HandleKind::Bitmap, std::make_unique<GdiBitmap>(format));
}

GdiBitmap* LookupBitmap(HBITMAP h) noexcept { return LookupAs<GdiBitmap>(HandleKind::Bitmap, h); }

bool DeleteBitmap(HBITMAP h) {
    GdiBitmap* bitmap = LookupBitmap(h);
    if (!bitmap || bitmap->SelectedInto()) return false;
    UnregisterHandle(HandleKind::Bitmap, ToHandleValue(h));
    return true;
}

int LiveBitmapCount() noexcept { return LiveHandleCount(HandleKind::Bitmap); }

HBITMAP StockBitmap() noexcept {
    // Outside the handle tables' value space (their mark is 0x5A in the top byte).
    return FromHandleValue<HBITMAP>(static_cast<HandleValue>(0x57B0C00000000001ull));
}

}  // namespace vcl::win32
