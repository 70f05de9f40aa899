// The bitmap objects behind HBITMAPs.
#include "win32/gdi_bitmap.hpp"

#include <algorithm>
#include <cstring>

#include "dib/dib_pixels.hpp"
#include "util/opaque_pixels.hpp"

namespace vcl::win32 {

GdiBitmap::GdiBitmap(graphics::DibFormat format)
    : format_(std::move(format)),
      rowBytes_(graphics::DibRowBytes(format_.width, format_.bitCount)),
      bits_(static_cast<std::size_t>(graphics::DibImageBytes(format_))),
      pendingRow_(rowBytes_, 0) {}

GdiBitmap::~GdiBitmap() = default;

std::size_t GdiBitmap::ImageBytes() const { return static_cast<std::size_t>(graphics::DibImageBytes(format_)); }

std::size_t GdiBitmap::StoredOffset(int y) const {
    return rowBytes_ * static_cast<std::size_t>(format_.topDown ? y : format_.height - 1 - y);
}

const std::uint8_t* GdiBitmap::Data() const { return sharedRows_ ? sharedRows_->data() : bits_.data(); }

std::uint8_t* GdiBitmap::StoredRow(int y) { return bits_.data() + StoredOffset(y); }

const std::uint8_t* GdiBitmap::ShownRow(int y) const { return Data() + StoredOffset(y); }

void GdiBitmap::TakeOwnRows() {
    if (!sharedRows_) return;
    bits_ = util::PixelMemory(ImageBytes());
    std::memcpy(bits_.data(), sharedRows_->data(), ImageBytes());
    sharedRows_.reset();
}

void GdiBitmap::WritePendingRows() const {
    // Shared rows are never pending: sharing replaces the fill, and a fill ends the sharing.
    if (!HasPendingRows()) return;
    for (int y = 0; y < Height(); ++y)
        std::memcpy(bits_.data() + rowBytes_ * static_cast<std::size_t>(y), pendingRow_.data(), rowBytes_);
    pendingRow_.clear();
    pendingRow_.shrink_to_fit();
}

std::uint8_t* GdiBitmap::Bits() {
    bitsHandedOut_ = true;
    TakeOwnRows();
    WritePendingRows();
    return bits_.data();
}

const std::uint8_t* GdiBitmap::Bits() const {
    bitsHandedOut_ = true;
    WritePendingRows();
    return Data();
}

std::uint8_t* GdiBitmap::Row(int y) {
    TakeOwnRows();
    WritePendingRows();
    return StoredRow(y);
}

const std::uint8_t* GdiBitmap::Row(int y) const {
    WritePendingRows();
    return ShownRow(y);
}

bool GdiBitmap::ShareRows(std::shared_ptr<const util::PixelMemory> rows) {
    if (!rows || bitsHandedOut_ || format_.topDown || !graphics::IsPlainRgb32(format_) || rows->size() != ImageBytes())
        return false;
    pendingRow_.clear();
    pendingRow_.shrink_to_fit();
    bits_ = util::PixelMemory();  // back to the spare blocks, for the next bitmap
    sharedRows_ = std::move(rows);
    return true;
}

void GdiBitmap::ReadPixels(int x, int y, int w, int h, Pixel* out, int strideBytes) const {
    WritePendingRows();
    for (int row = 0; row < h; ++row) {
        Pixel* dst = reinterpret_cast<Pixel*>(reinterpret_cast<std::uint8_t*>(out) +
                                              static_cast<std::ptrdiff_t>(row) * strideBytes);
        const int sy = y + row;
        const int x0 = std::max(x, 0), x1 = std::min(x + w, Width());
        if (sy < 0 || sy >= Height() || x0 >= x1) {
            std::fill(dst, dst + w, 0);
            continue;
        }
        std::fill(dst, dst + (x0 - x), 0);
        std::fill(dst + (x1 - x), dst + w, 0);
        graphics::UnpackDibSpan(format_, ShownRow(sy), x0, x1 - x0, dst + (x0 - x));
    }
}

void GdiBitmap::WritePixels(int x, int y, int w, int h, const Pixel* in, int strideBytes) {
    const int x0 = std::max(x, 0), x1 = std::min(x + w, Width());
    const int y0 = std::max(y, 0), y1 = std::min(y + h, Height());
    if (x0 >= x1 || y0 >= y1) return;
    TakeOwnRows();
    if (HasPendingRows()) {
        // A write of every pixel replaces every byte when rows have no padding or shared bytes;
        // the fill it replaces is then never written.
        const bool wholeBitmap = x0 == 0 && x1 == Width() && y0 == 0 && y1 == Height();
        const bool pixelsFillRows = format_.bitCount >= 8 &&
                                    rowBytes_ * 8 == static_cast<std::size_t>(Width()) * format_.bitCount;
        if (wholeBitmap && pixelsFillRows) {
            pendingRow_.clear();
            pendingRow_.shrink_to_fit();
        } else {
            WritePendingRows();
        }
    }
    for (int sy = y0; sy < y1; ++sy) {
        const Pixel* src = reinterpret_cast<const Pixel*>(reinterpret_cast<const std::uint8_t*>(in) +
                                                          static_cast<std::ptrdiff_t>(sy - y) * strideBytes);
        graphics::PackDibSpan(format_, src + (x0 - x), x0, x1 - x0, StoredRow(sy));
    }
}

void GdiBitmap::Fill(Pixel color) {
    const std::vector<Pixel> pixels(static_cast<std::size_t>(Width()), color);
    std::vector<std::uint8_t> row(rowBytes_);
    graphics::PackDibRow(format_, pixels.data(), row.data());
    if (sharedRows_) {  // the fill replaces every pixel: rows of its own, nothing copied
        bits_ = util::PixelMemory(ImageBytes());
        sharedRows_.reset();
    }
    pendingRow_ = std::move(row);
    if (bitsHandedOut_) WritePendingRows();  // the bytes may be read directly at any time
}

bool GdiBitmap::ReplacePixels(const PixelSource& read) {
    const int w = Width(), h = Height();
    if (HasPendingRows() && graphics::IsPlainRgb32(format_)) {
        // The rows hold nothing yet: the picture is read into them in their stored order (for a
        // bottom-up bitmap, from its top row downwards in memory). A DC's pixels have a zero
        // fourth byte already. A failed read leaves the fill that was there.
        std::vector<std::uint8_t> fill = std::move(pendingRow_);
        pendingRow_.clear();
        const int stride = static_cast<int>(rowBytes_);
        Pixel* top = reinterpret_cast<Pixel*>(StoredRow(0));
        if (!read(top, format_.topDown ? stride : -stride)) {
            pendingRow_ = std::move(fill);
            return false;
        }
        return true;
    }
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::unique_ptr<Pixel[]> pixels(new Pixel[count]);  // `read` writes every pixel
    if (!read(pixels.get(), w * 4)) return false;
    WritePixels(0, 0, w, h, pixels.get(), w * 4);
    return true;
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
