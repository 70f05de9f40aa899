// The Win32 calls that make bitmaps and move their pixels to and from DIBs.
#include <algorithm>
#include <cstring>
#include <vector>

#include "backends/backend.hpp"
#include "dib/dib_pixels.hpp"
#include "dib/standard_palettes.hpp"
#include "vcl/System.hpp"
#include "win32/gdi_bitmap.hpp"
#include "win32/last_error.hpp"
#include "win32/memory_dc.hpp"

namespace vcl {
namespace {

using graphics::DibFormat;
using graphics::Pixel;
using win32::FailWith;
using win32::GdiBitmap;

constexpr std::size_t kMaxBitmapInfoBytes = graphics::kV5HeaderSize + 12 + 256 * 4;

std::int32_t ScreenPelsPerMeter() {
    return graphics::PelsPerMeterFromPpi(backends::Active().GetScreenMetrics().pixelsPerInchX);
}

// Reads a caller's BITMAPINFO; false when the reader refuses it.
bool ReadBitmapInfo(const BITMAPINFO* info, DibFormat& format) {
    if (!info) return false;
    try {
        format = graphics::ParseDibHeader(reinterpret_cast<const std::uint8_t*>(info), kMaxBitmapInfoBytes).format;
        return true;
    } catch (const EInvalidGraphic&) {
        return false;
    }
}

// The DIB that GetDIBits produces for a request of bitCount / compression: the bitmap's own
// colour table or masks when the request matches its depth, the standard ones otherwise.
bool RequestedFormat(const GdiBitmap& bitmap, const BITMAPINFOHEADER& request, DibFormat& out) {
    const DibFormat& own = bitmap.Format();
    out = DibFormat{};
    out.width = own.width;
    out.height = own.height;
    out.topDown = request.biHeight < 0;
    out.bitCount = request.biBitCount;
    out.compression = request.biCompression;
    out.xPelsPerMeter = own.xPelsPerMeter;
    out.yPelsPerMeter = own.yPelsPerMeter;
    switch (out.bitCount) {
    case 1: case 4: case 8:
        if (out.compression != BI_RGB) return false;
        out.colorTable = own.bitCount == out.bitCount ? own.colorTable : graphics::DefaultPaletteFor(out.bitCount);
        return true;
    case 24:
        return out.compression == BI_RGB;
    case 16: case 32:
        if (out.compression == BI_RGB) {
            graphics::SetDefaultMasks(out);
        } else if (out.compression == BI_BITFIELDS) {
            if (own.bitCount == out.bitCount && own.compression == BI_BITFIELDS) {
                out.redMask = own.redMask, out.greenMask = own.greenMask, out.blueMask = own.blueMask;
            } else if (out.bitCount == 16) {
                out.redMask = 0xF800, out.greenMask = 0x07E0, out.blueMask = 0x001F;
            } else {
                out.redMask = 0xFF0000, out.greenMask = 0x00FF00, out.blueMask = 0x0000FF;
            }
        } else {
            return false;
        }
        return true;
    default:
        return false;
    }
}

// Row y of the picture (from the top) for DIB scan line `line`, counted as Win32 counts them:
// from the bottom for a bottom-up DIB, from the top for a top-down one.
int PictureRow(const DibFormat& f, int line) { return f.topDown ? line : f.height - 1 - line; }

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    if (hdc && !win32::LookupDC(hdc)) return FailWith(ERROR_INVALID_HANDLE, HBITMAP(nullptr));
    if (cx <= 0 || cy <= 0) return FailWith(ERROR_INVALID_PARAMETER, HBITMAP(nullptr));
    DibFormat format;
    // As in Win32, a memory DC makes bitmaps like the one it holds; anything else like the screen.
    const win32::MemoryDC* memory = win32::LookupMemoryDC(hdc);
    if (const GdiBitmap* held = memory ? memory->Bitmap() : nullptr) {
        format = held->Format();
        format.topDown = false;
    } else {
        format.bitCount = 32;
        graphics::SetDefaultMasks(format);
        format.xPelsPerMeter = format.yPelsPerMeter = ScreenPelsPerMeter();
    }
    format.width = cx;
    format.height = cy;
    HBITMAP bitmap = win32::NewBitmap(format);
    return bitmap ? bitmap : FailWith(ERROR_NOT_ENOUGH_MEMORY, HBITMAP(nullptr));
}

// DIB_RGB_COLORS only; sections of a file mapping are not offered.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                         DWORD offset) {
    (void)offset;
    if (ppvBits) *ppvBits = nullptr;
    if (hdc && !win32::LookupDC(hdc)) return FailWith(ERROR_INVALID_HANDLE, HBITMAP(nullptr));
    DibFormat format;
    if (usage != DIB_RGB_COLORS || hSection || !ReadBitmapInfo(pbmi, format))
        return FailWith(ERROR_INVALID_PARAMETER, HBITMAP(nullptr));
    HBITMAP bitmap = win32::NewBitmap(format);
    if (!bitmap) return FailWith(ERROR_NOT_ENOUGH_MEMORY, HBITMAP(nullptr));
    if (ppvBits) *ppvBits = win32::LookupBitmap(bitmap)->Bits();
    return bitmap;
}

// Bitmaps only: a BITMAP, or a DIBSECTION when the buffer holds one.
int GetObjectA(HANDLE h, int c, LPVOID pv) {
    HBITMAP handle = static_cast<HBITMAP>(h);
    GdiBitmap* bitmap = win32::LookupBitmap(handle);
    if (!bitmap && handle != win32::StockBitmap()) return FailWith(ERROR_INVALID_HANDLE, 0);
    if (!pv) return static_cast<int>(sizeof(BITMAP));
    if (c < static_cast<int>(sizeof(BITMAP))) return FailWith(ERROR_INVALID_PARAMETER, 0);

    BITMAP bm{};
    bm.bmType = 0;
    bm.bmPlanes = 1;
    if (!bitmap) {  // the stock 1 x 1 monochrome bitmap
        bm.bmWidth = bm.bmHeight = 1;
        bm.bmWidthBytes = 2;
        bm.bmBitsPixel = 1;
        std::memcpy(pv, &bm, sizeof bm);
        return static_cast<int>(sizeof bm);
    }
    const DibFormat& f = bitmap->Format();
    bm.bmWidth = f.width;
    bm.bmHeight = f.height;
    bm.bmWidthBytes = static_cast<LONG>(bitmap->RowBytes());
    bm.bmBitsPixel = static_cast<WORD>(f.bitCount);
    bm.bmBits = bitmap->Bits();
    if (c < static_cast<int>(sizeof(DIBSECTION))) {
        std::memcpy(pv, &bm, sizeof bm);
        return static_cast<int>(sizeof bm);
    }
    DIBSECTION ds{};
    ds.dsBm = bm;
    std::uint8_t header[graphics::kInfoHeaderSize + 12 + 256 * 4];
    graphics::WriteInfoHeader(f, header);
    std::memcpy(&ds.dsBmih, header, sizeof ds.dsBmih);
    if (f.compression == BI_BITFIELDS) {
        ds.dsBitfields[0] = f.redMask;
        ds.dsBitfields[1] = f.greenMask;
        ds.dsBitfields[2] = f.blueMask;
    }
    std::memcpy(pv, &ds, sizeof ds);
    return static_cast<int>(sizeof ds);
}

// DIB_RGB_COLORS only. With lpvBits null and biBitCount 0 the header is filled with the bitmap's
// own format; otherwise the colour table (or the masks) of the requested format follows the
// header and, when lpvBits is given, cLines scan lines from start on are converted into it.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi, UINT usage) {
    (void)hdc;
    GdiBitmap* bitmap = win32::LookupBitmap(hbm);
    if (!bitmap) return FailWith(ERROR_INVALID_HANDLE, 0);
    if (!lpbmi || usage != DIB_RGB_COLORS || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return FailWith(ERROR_INVALID_PARAMETER, 0);
    auto* out = reinterpret_cast<std::uint8_t*>(lpbmi);

    if (!lpvBits && lpbmi->bmiHeader.biBitCount == 0) {
        std::vector<std::uint8_t> header(graphics::InfoHeaderBytes(bitmap->Format()));
        graphics::WriteInfoHeader(bitmap->Format(), header.data());
        std::memcpy(out, header.data(), sizeof(BITMAPINFOHEADER));
        return bitmap->Height();
    }
    DibFormat format;
    if (!RequestedFormat(*bitmap, lpbmi->bmiHeader, format)) return FailWith(ERROR_INVALID_PARAMETER, 0);
    graphics::WriteInfoHeader(format, out);
    if (!lpvBits) return bitmap->Height();

    const int first = static_cast<int>(std::min<UINT>(start, UINT(format.height)));
    const int last = static_cast<int>(std::min<std::uint64_t>(std::uint64_t(start) + cLines, UINT(format.height)));
    const std::size_t rowBytes = graphics::DibRowBytes(format.width, format.bitCount);
    auto* bits = static_cast<std::uint8_t*>(lpvBits);
    if (graphics::RowsCopyAsIs(bitmap->Format(), format)) {  // the bitmap's own layout: no conversion
        for (int line = first; line < last; ++line)
            graphics::CopyDibRow(format, bitmap->Row(PictureRow(format, line)),
                                 bits + rowBytes * std::size_t(line - first));
        return last - first;
    }
    std::vector<Pixel> row(static_cast<std::size_t>(format.width));
    for (int line = first; line < last; ++line) {
        bitmap->ReadPixels(0, PictureRow(format, line), format.width, 1, row.data(), format.width * 4);
        graphics::PackDibRow(format, row.data(), bits + rowBytes * std::size_t(line - first));
    }
    return last - first;
}

// Scan lines start .. start + cLines - 1 of the DIB go to the bitmap's rows at the same place
// (the DIB's top-left on the bitmap's top-left), converted to the bitmap's format.
int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
              UINT ColorUse) {
    (void)hdc;
    GdiBitmap* bitmap = win32::LookupBitmap(hbm);
    if (!bitmap) return FailWith(ERROR_INVALID_HANDLE, 0);
    DibFormat dib;
    if (!lpBits || ColorUse != DIB_RGB_COLORS || !ReadBitmapInfo(lpbmi, dib))
        return FailWith(ERROR_INVALID_PARAMETER, 0);
    const int first = static_cast<int>(std::min<UINT>(start, UINT(dib.height)));
    const int last = static_cast<int>(std::min<std::uint64_t>(std::uint64_t(start) + cLines, UINT(dib.height)));
    const std::size_t rowBytes = graphics::DibRowBytes(dib.width, dib.bitCount);
    std::vector<Pixel> row(static_cast<std::size_t>(dib.width));
    const auto* bits = static_cast<const std::uint8_t*>(lpBits);
    for (int line = first; line < last; ++line) {
        graphics::UnpackDibRow(dib, bits + rowBytes * std::size_t(line - first), row.data());
        bitmap->WritePixels(0, PictureRow(dib, line), dib.width, 1, row.data(), dib.width * 4);
    }
    return last - first;
}

}  // namespace vcl
