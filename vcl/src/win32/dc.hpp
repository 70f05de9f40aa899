// Device contexts. An HDC names a DeviceContext object in the handle table (kind DC). The object's
// class says what it draws on: a window (window_dc.cpp), a bitmap (memory DCs) or a printer page
// (printer DCs). The Win32 calls that behave differently per kind (GetDeviceCaps, StretchDIBits,
// BitBlt, SelectObject, RealizePalette, ...) look the DC up and call its virtual; the defaults
// here fail the way Win32 fails for a DC that cannot do the operation.
//
// Other layers add their kinds of DC by deriving from DeviceContext and calling RegisterDC; they
// free them with UnregisterDC (DeleteDC). Window DCs are freed by ReleaseDC / EndPaint, or by
// DestroyWindow for the ones still held.
#pragma once

#include <cstdint>
#include <memory>

#include "util/pixel_memory.hpp"
#include "vcl/Windows.hpp"
#include "win32/handles.hpp"

namespace vcl::win32 {

enum class DCKind { Window, Memory, Printer };

class DeviceContext : public HandleObject {
public:
    virtual DCKind Kind() const = 0;
    virtual int GetDeviceCaps(int index) const = 0;

    // The window a window DC draws on; null for other DCs and for the screen DC (GetDC(null)).
    virtual HWND Window() const { return nullptr; }

    // Copies a rectangle of what the DC shows into 32-bit pixels: top-down rows, each pixel
    // 0x00RRGGBB in a little-endian word (bytes B, G, R, 0), strideBytes from row to row. A
    // negative stride puts each row below the one before in memory, which is how a bottom-up DIB
    // stores its rows: the caller passes its top row and -rowBytes. The source side of BitBlt.
    // Pixels outside the DC's surface read as 0.
    virtual bool ReadPixels(int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes) {
        (void)x, (void)y, (void)w, (void)h, (void)bgra, (void)strideBytes;
        return false;
    }

    // All of what the DC shows, when it is w x h and already in memory as the rows of a bottom-up
    // 32-bit DIB of that size (the pixels of ReadPixels): shared, never written again by their
    // owner, for a bitmap to take instead of a copy. Null otherwise: ReadPixels gives the pixels.
    virtual std::shared_ptr<const util::PixelMemory> SharedPixels(int w, int h) {
        (void)w, (void)h;
        return nullptr;
    }

    // Narrows area (left, top, right, bottom) to the bounding box of the part that drawing on the
    // DC reaches; false when it reaches none of it. Drawing code skips what would be thrown away.
    virtual bool NarrowToReached(RECT& area) const { return area.left < area.right && area.top < area.bottom; }

    // StretchDIBits with this DC as the destination; returns the number of scan lines drawn.
    virtual int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                              int ySrc, int srcWidth, int srcHeight, const void* bits,
                              const BITMAPINFO* info, UINT usage, DWORD rop) {
        (void)xDest, (void)yDest, (void)destWidth, (void)destHeight, (void)xSrc, (void)ySrc;
        (void)srcWidth, (void)srcHeight, (void)bits, (void)info, (void)usage, (void)rop;
        return 0;
    }

    // BitBlt with this DC as the destination; source is null for raster operations without one.
    virtual BOOL BitBlt(int x, int y, int cx, int cy, DeviceContext* source, int x1, int y1,
                        DWORD rop) {
        (void)x, (void)y, (void)cx, (void)cy, (void)source, (void)x1, (void)y1, (void)rop;
        return FALSE;
    }

    // SelectObject of a bitmap, brush, ... (not palettes: SelectPalette). Returns the object
    // selected before, or null when the DC cannot take it.
    virtual HGDIOBJ SelectObject(HGDIOBJ object) {
        (void)object;
        return nullptr;
    }

    // Realises the selected palette on the device; returns the entries mapped or GDI_ERROR.
    virtual UINT RealizePalette() { return GDI_ERROR; }

    // The palette SelectPalette put in this DC (a handle: it may have died since).
    HPALETTE SelectedPalette() const { return selectedPalette_; }
    HPALETTE SelectPalette(HPALETTE palette) {
        HPALETTE previous = selectedPalette_;
        selectedPalette_ = palette;
        return previous;
    }

private:
    HPALETTE selectedPalette_ = nullptr;
};

// Puts a DC into the handle table; the table owns it from here on.
HDC RegisterDC(std::unique_ptr<DeviceContext> dc);
// The live DC behind hdc, or null (stale, foreign or null handle).
DeviceContext* LookupDC(HDC hdc) noexcept;
// Takes the DC out of the table (its handle dies) and returns it; null if hdc is not live.
std::unique_ptr<DeviceContext> UnregisterDC(HDC hdc);
// Live DCs of one kind (LiveHandleCount(HandleKind::DC) counts all kinds).
int LiveDCCount(DCKind kind);

// What the window shows, as DeviceContext::ReadPixels lays it out: the last presented frame of a
// double-buffered format, what is drawn for a single-buffered one, and for a palette format the
// colours after the window's realised palette. Pixels outside the window read as 0; a window
// without a pixel format shows black. False for a dead window or bad arguments.
bool ReadWindowPixels(HWND hwnd, int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes);
// The window's presented frame when the backend holds it whole in memory at w x h (the window's
// size), as DeviceContext::SharedPixels describes it; null otherwise.
std::shared_ptr<const util::PixelMemory> SharedWindowPixels(HWND hwnd, int w, int h);

}  // namespace vcl::win32
