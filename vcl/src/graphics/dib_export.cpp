// GetDIBSizes and GetDIB: a device-independent copy of a bitmap, through the Win32 calls.
#include <cstring>

#include "vcl/Graphics.hpp"

namespace vcl {
namespace {

// The bitmap's own DIB header, as GetObjectA reports it; false for a handle that is not a bitmap.
bool BitmapHeader(HBITMAP bitmap, DIBSECTION& ds) {
    return bitmap && GetObjectA(bitmap, sizeof ds, &ds) == static_cast<int>(sizeof ds);
}

unsigned HeaderBytes(const BITMAPINFOHEADER& h) {
    unsigned bytes = sizeof(BITMAPINFOHEADER);
    if (h.biCompression == BI_BITFIELDS) bytes += 3 * sizeof(DWORD);
    if (h.biBitCount <= 8) bytes += (h.biClrUsed ? h.biClrUsed : 1u << h.biBitCount) * sizeof(RGBQUAD);
    return bytes;
}

}  // namespace

void GetDIBSizes(HBITMAP Bitmap, unsigned int& InfoHeaderSize, unsigned int& ImageSize) {
    DIBSECTION ds{};
    if (!BitmapHeader(Bitmap, ds)) throw EInvalidGraphic("Bitmap image is not valid: not a live bitmap handle");
    InfoHeaderSize = HeaderBytes(ds.dsBmih);
    ImageSize = static_cast<unsigned>(ds.dsBm.bmWidthBytes) * static_cast<unsigned>(ds.dsBm.bmHeight);
}

bool GetDIB(HBITMAP Bitmap, HPALETTE Palette, void* BitmapInfo, void* Bits) {
    (void)Palette;
    DIBSECTION ds{};
    if (!BitmapHeader(Bitmap, ds) || !BitmapInfo || !Bits) return false;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = ds.dsBm.bmWidth;
    header.biHeight = ds.dsBm.bmHeight;  // bottom-up
    header.biPlanes = 1;
    header.biBitCount = ds.dsBm.bmBitsPixel;
    header.biCompression = ds.dsBmih.biCompression;
    std::memcpy(BitmapInfo, &header, sizeof header);
    HDC dc = CreateCompatibleDC(nullptr);
    const int lines = GetDIBits(dc, Bitmap, 0, static_cast<UINT>(header.biHeight), Bits,
                                static_cast<BITMAPINFO*>(BitmapInfo), DIB_RGB_COLORS);
    if (dc) DeleteDC(dc);
    return lines == header.biHeight;
}

}  // namespace vcl
