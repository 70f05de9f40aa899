// Bitmaps. An HBITMAP names a GdiBitmap in the handle table (kind Bitmap): a DIB section, whose
// pixels are kept as the DIB rows its format describes, so that a pointer to them (the ppvBits of
// CreateDIBSection) and GetDIBits / SetDIBits work on the very same bytes. Compatible bitmaps
// are DIB sections too, in the screen's 32-bit format.
//
// A bitmap is selected into at most one memory DC at a time. It is freed by DeleteBitmap (what
// DeleteObject does for an HBITMAP), which refuses while it is selected, as Win32 does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dib/dib_header.hpp"
#include "util/pixel_memory.hpp"
#include "vcl/Windows.hpp"
#include "win32/handles.hpp"

namespace vcl::win32 {

using graphics::Pixel;

class GdiBitmap final : public HandleObject {
public:
    // Zero-filled pixels (black, or colour index 0). The format's sizes must be within the
    // graphics layer's limits (see NewBitmap).
    explicit GdiBitmap(graphics::DibFormat format);
    ~GdiBitmap() override;
    GdiBitmap(const GdiBitmap&) = delete;
    GdiBitmap& operator=(const GdiBitmap&) = delete;

    const graphics::DibFormat& Format() const { return format_; }
    int Width() const { return format_.width; }
    int Height() const { return format_.height; }
    // The packed rows, which the caller may keep and use at any time (the ppvBits of a DIB
    // section): from the first call on, the bitmap's bytes are always written out.
    std::uint8_t* Bits();
    const std::uint8_t* Bits() const;
    std::size_t RowBytes() const { return rowBytes_; }
    // The packed row that shows as row y, counted from the top.
    std::uint8_t* Row(int y);
    const std::uint8_t* Row(int y) const;

    // Rectangles as 32-bit pixels (0x00RRGGBB), top-down rows strideBytes apart. Reading clips to
    // the bitmap and gives 0 for pixels outside it; writing clips and ignores those.
    void ReadPixels(int x, int y, int w, int h, Pixel* out, int strideBytes) const;
    void WritePixels(int x, int y, int w, int h, const Pixel* in, int strideBytes);
    void Fill(Pixel color);

    // Replaces every pixel with what `read` writes: the picture's pixels in the layout of
    // ReadPixels, top row first, strideBytes apart; it returns false when it cannot, and the
    // bitmap then keeps its pixels. `read` must not read this bitmap. A 32-bit bitmap that still
    // holds only its fill takes the pixels into its own rows, without a copy between.
    using PixelSource = std::function<bool(Pixel* out, int strideBytes)>;
    bool ReplacePixels(const PixelSource& read);
    // Takes rows that another owner keeps and never writes again (a window's presented frame) as
    // this bitmap's pixels, without a copy: they are copied only when the bitmap is first written.
    // Only for a bottom-up 32-bit bitmap of plain pixels whose bytes were never handed out, and
    // rows of its image size; false (nothing changed) otherwise.
    bool ShareRows(std::shared_ptr<const util::PixelMemory> rows);

    HDC SelectedInto() const { return selectedInto_; }
    void SetSelectedInto(HDC dc) { selectedInto_ = dc; }

private:
    // A fill (the zeros of a new bitmap, Fill's colour) is kept as one packed row and written
    // into the rows only when they are first used, so that a bitmap which is made and then
    // overwritten whole (a capture) is written once. Until then pendingRow_ holds that row.
    void WritePendingRows() const;
    bool HasPendingRows() const { return !pendingRow_.empty(); }
    // Shared rows become rows of its own (a copy) before anything writes them.
    void TakeOwnRows();
    std::size_t ImageBytes() const;
    std::size_t StoredOffset(int y) const;
    const std::uint8_t* Data() const;           // the rows shown: shared, or its own
    const std::uint8_t* ShownRow(int y) const;  // row y from the top, of those
    std::uint8_t* StoredRow(int y);             // row y of its own rows (none shared)

    graphics::DibFormat format_;
    std::size_t rowBytes_;
    util::PixelMemory bits_;  // DibImageBytes(format_), left unwritten until used; empty while shared
    std::shared_ptr<const util::PixelMemory> sharedRows_;
    mutable std::vector<std::uint8_t> pendingRow_;
    mutable bool bitsHandedOut_ = false;
    HDC selectedInto_ = nullptr;
};

// A new bitmap of the format in the handle table; null when the sizes are not positive or above
// the limits (graphics::kMaxSide, graphics::kMaxPixels), or the depth is not one a DIB has.
HBITMAP NewBitmap(const graphics::DibFormat& format);
// The live bitmap behind h, or null.
GdiBitmap* LookupBitmap(HBITMAP h) noexcept;
// Frees a live bitmap that no DC has selected; false (nothing freed) otherwise.
bool DeleteBitmap(HBITMAP h);
int LiveBitmapCount() noexcept;

// The 1 x 1 monochrome bitmap that a new memory DC holds, as Win32's stock bitmap: selecting it
// back detaches the caller's bitmap. It is not in the handle table: nothing frees it and it has
// no pixels to draw on.
HBITMAP StockBitmap() noexcept;

}  // namespace vcl::win32
