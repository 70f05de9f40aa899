// Memory DCs: drawing into the selected bitmap.
#include "win32/memory_dc.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "backends/backend.hpp"
#include "dib/dib_pixels.hpp"
#include "vcl/System.hpp"
#include "win32/dib_stretch.hpp"

namespace vcl::win32 {

// The answers describe the active backend's screen at the time of the call, not the selected
// bitmap.
int MemoryDC::GetDeviceCaps(int index) const {
    const backends::ScreenMetrics screen = backends::Active().GetScreenMetrics();
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return screen.width;
    case VERTRES: return screen.height;
    // Millimetres in integer arithmetic, at 25.4 to the inch: 1920 pixels at 96 per inch give 1920
    // * 254 / 960 = 508. An unknown resolution gives 0 instead of a division by zero.
    case HORZSIZE: return screen.pixelsPerInchX > 0 ? screen.width * 254 / (screen.pixelsPerInchX * 10) : 0;
    case VERTSIZE: return screen.pixelsPerInchY > 0 ? screen.height * 254 / (screen.pixelsPerInchY * 10) : 0;
    case BITSPIXEL: return screen.bitsPerPixel;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX: return screen.pixelsPerInchX;
    case LOGPIXELSY: return screen.pixelsPerInchY;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHDIB;
    default: return 0;
    }
}

HGDIOBJ MemoryDC::SelectObject(HGDIOBJ object) {
    HBITMAP wanted = static_cast<HBITMAP>(object);
    GdiBitmap* bitmap = LookupBitmap(wanted);
    // Any bitmap but the stock one must be live and not selected into another DC. A refusal
    // returns null and leaves the current selection as it was.
    if (wanted != StockBitmap()) {
        if (!bitmap) return nullptr;
        if (bitmap->SelectedInto() && bitmap->SelectedInto() != self_) return nullptr;
    }
    HBITMAP previous = selected_;
    // The old bitmap is let go before the new one is marked. When both are the same bitmap, the
    // reverse order would leave it selected here but marked as free.
    if (GdiBitmap* old = LookupBitmap(previous)) old->SetSelectedInto(nullptr);
    if (bitmap) bitmap->SetSelectedInto(self_);
    selected_ = wanted;
    return previous;
}

// Clears the bitmap's mark so that another DC can select it, then falls back to the stock bitmap.
void MemoryDC::ReleaseBitmap() {
    if (GdiBitmap* bitmap = Bitmap()) bitmap->SetSelectedInto(nullptr);
    selected_ = StockBitmap();
}

bool MemoryDC::ReadPixels(int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes) {
    GdiBitmap* bitmap = Bitmap();
    if (!bitmap || !bgra || w < 0 || h < 0) return false;
    bitmap->ReadPixels(x, y, w, h, bgra, strideBytes);
    return true;
}

BOOL MemoryDC::BitBlt(int x, int y, int cx, int cy, DeviceContext* source, int x1, int y1, DWORD rop) {
    GdiBitmap* bitmap = Bitmap();
    if (!bitmap || cx < 0 || cy < 0) return FALSE;
    // Only the part that lands on the bitmap is read.
    const int left = std::max(x, 0), top = std::max(y, 0);
    // Clips to the bitmap: x = -10 and cx = 100 on a bitmap 64 wide give left 0, right 64.
    const int right = std::min(x + cx, bitmap->Width()), bottom = std::min(y + cy, bitmap->Height());
    // A blit that misses the bitmap counts as done, except a SRCCOPY that has no source.
    if (left >= right || top >= bottom) return rop == SRCCOPY && !source ? FALSE : TRUE;
    if (rop != SRCCOPY && rop != BLACKNESS && rop != WHITENESS) return FALSE;
    if (rop == SRCCOPY && !source) return FALSE;
    const int w = right - left, h = bottom - top;
    // The source origin moves by what was clipped off at the left and top: with x = -10, reading
    // starts at x1 + 10.
    const int sx = x1 + (left - x), sy = y1 + (top - y);
    // Produces the w by h result for either path below, from the source DC or as a solid fill.
    // Rows are strideBytes apart, which need not be w pixels.
    auto read = [&](Pixel* out, int strideBytes) {
        if (rop == SRCCOPY) return source->ReadPixels(sx, sy, w, h, out, strideBytes);
        for (int row = 0; row < h; ++row) {
            Pixel* line = reinterpret_cast<Pixel*>(reinterpret_cast<std::uint8_t*>(out) +
                                                   static_cast<std::ptrdiff_t>(row) * strideBytes);
            std::fill(line, line + w, rop == WHITENESS ? 0xFFFFFFu : 0u);
        }
        return true;
    };
    // All of the bitmap from another DC: the bitmap may share rows the source holds in memory
    // already (a window's presented frame), or take the pixels into its own rows.
    if (source != this && left == 0 && top == 0 && w == bitmap->Width() && h == bitmap->Height()) {
        // Sharing needs the source's rows from its origin; when it is not possible, the pixels are
        // copied instead. source is not null here, since SRCCOPY without one was refused above.
        if (rop == SRCCOPY && sx == 0 && sy == 0 && bitmap->ShareRows(source->SharedPixels(w, h))) return TRUE;
        return bitmap->ReplacePixels(read) ? TRUE : FALSE;
    }
    // Read before writing, so a copy within one bitmap may overlap itself. Not cleared: `read`
    // writes every pixel (a source DC reads the whole rectangle, with 0 outside its surface).
    std::unique_ptr<Pixel[]> pixels(new Pixel[static_cast<std::size_t>(w) * static_cast<std::size_t>(h)]);
    // A failed read returns before anything is written, so the bitmap keeps its pixels.
    if (!read(pixels.get(), w * 4)) return FALSE;
    bitmap->WritePixels(left, top, w, h, pixels.get(), w * 4);
    return TRUE;
}

int MemoryDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                            int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                            UINT usage, DWORD rop) {
    GdiBitmap* target = Bitmap();
    if (!target) return 0;
    std::optional<DibStretch> stretch =
        DibStretch::Parse(xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits, info, usage, rop);
    if (!stretch) return 0;
    // Only destination columns on the bitmap are computed, a row at a time.
    const int left = stretch->XDest(), top = stretch->YDest();
    // dx0 and dx1 count from the destination's left edge, not the bitmap's. With left = -20, a
    // destination width of 100 and a bitmap 50 wide, they are 20 and 70, which land on columns 0
    // to 49.
    const int dx0 = std::max(0, -left), dx1 = std::min(stretch->DestWidth(), target->Width() - left);
    // Nothing visible is still a success, so the scan line count is returned; 0 is for a missing
    // bitmap or a refused request.
    if (dx0 >= dx1) return stretch->ScanLines();
    const int span = dx1 - dx0;
    std::vector<Pixel> destRow(static_cast<std::size_t>(span));
    for (int dy = 0; dy < stretch->DestHeight(); ++dy) {
        const int ty = top + dy;
        if (ty < 0 || ty >= target->Height()) continue;
        // Destination pixels whose source lies outside the DIB keep what they had.
        target->ReadPixels(left + dx0, ty, span, 1, destRow.data(), span * 4);
        // The row goes back to the bitmap only if StretchRow returns true.
        if (stretch->StretchRow(dy, dx0, dx1, destRow.data()))
            target->WritePixels(left + dx0, ty, span, 1, destRow.data(), span * 4);
    }
    return stretch->ScanLines();
}

HDC NewMemoryDC() {
    auto dc = std::make_unique<MemoryDC>();
    MemoryDC* raw = dc.get();
    HDC handle = RegisterDC(std::move(dc));
    // The handle exists only after registration, so self_ is filled in last. SelectObject marks
    // bitmaps with it and compares against it, so it must be set before the DC is used.
    raw->self_ = handle;
    return handle;
}

MemoryDC* LookupMemoryDC(HDC hdc) noexcept {
    DeviceContext* dc = LookupDC(hdc);
    // The kind check is what makes the downcast valid; DCs of other kinds give null.
    return dc && dc->Kind() == DCKind::Memory ? static_cast<MemoryDC*>(dc) : nullptr;
}

int LiveMemoryDCCount() { return LiveDCCount(DCKind::Memory); }

}  // namespace vcl::win32
