// Memory DCs: a DC whose drawing surface is the bitmap selected into it. BitBlt copies into that
// bitmap from any DC that can read its pixels (a window DC reads what the window shows, another
// memory DC its bitmap); StretchDIBits scales a DIB into it (nearest pixel). GetDeviceCaps answers
// as the screen does, since a memory DC is made compatible with it.
#pragma once

#include "vcl/Windows.hpp"
#include "win32/dc.hpp"
#include "win32/gdi_bitmap.hpp"

namespace vcl::win32 {

class MemoryDC final : public DeviceContext {
public:
    DCKind Kind() const override { return DCKind::Memory; }
    int GetDeviceCaps(int index) const override;

    // Takes an HBITMAP (not one selected elsewhere) and returns the one it replaces: the stock
    // bitmap the first time. Other objects are refused (null).
    HGDIOBJ SelectObject(HGDIOBJ object) override;

    bool ReadPixels(int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes) override;
    // SRCCOPY from a source DC; BLACKNESS and WHITENESS without one. Clipped to the bitmap.
    BOOL BitBlt(int x, int y, int cx, int cy, DeviceContext* source, int x1, int y1, DWORD rop) override;
    // DIB_RGB_COLORS and SRCCOPY; any depth and compression the DIB reader takes. As in Win32 the
    // source rectangle of a bottom-up DIB is measured from its lower-left corner; negative extents
    // mirror. Returns the source height, or 0 when nothing was drawn.
    int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) override;

    // The bitmap selected in (the stock one when none of the caller's is), and the live object
    // behind it, or null.
    HBITMAP SelectedBitmap() const { return selected_; }
    GdiBitmap* Bitmap() const { return LookupBitmap(selected_); }

    // Leaves the DC with the stock bitmap: called as the DC is deleted.
    void ReleaseBitmap();

private:
    HBITMAP selected_ = StockBitmap();
    HDC self_ = nullptr;
    friend HDC NewMemoryDC();
};

// A new memory DC in the handle table, holding the stock bitmap; DeleteDC frees it.
HDC NewMemoryDC();
// The live memory DC behind hdc, or null (not live, or a DC of another kind).
MemoryDC* LookupMemoryDC(HDC hdc) noexcept;
int LiveMemoryDCCount();

}  // namespace vcl::win32
