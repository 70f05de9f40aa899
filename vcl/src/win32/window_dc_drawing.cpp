// GDI drawing on windows without a pixel format: a block of the window's pixels is read, the
// drawing lands on it, and the block goes back to the backend as the window's picture.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "backends/backend.hpp"
#include "win32/dib_stretch.hpp"
#include "win32/window.hpp"
#include "win32/window_dc.hpp"

namespace vcl::win32 {
namespace {

// The surface a window DC may draw on: a live window without a pixel format.
backends::Surface* DrawableSurface(HWND hwnd) {
    const struct Window* w = hwnd ? LookupWindow(hwnd) : nullptr;
    return w && w->surface && w->pixelFormat == 0 ? w->surface : nullptr;
}

// The part of (x, y, cx, cy) on the window, end exclusive; false when none of it is.
bool OnWindow(HWND hwnd, int& x0, int& y0, int& x1, int& y1) {
    const struct Window* w = LookupWindow(hwnd);
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, w->width), y1 = std::min(y1, w->height);
    return x0 < x1 && y0 < y1;
}

}  // namespace

int WindowDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                            int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    backends::Surface* surface = DrawableSurface(Window());
    if (!surface) return 0;
    std::optional<DibStretch> stretch =
        DibStretch::Parse(xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits, info, usage, rop);
    if (!stretch) return 0;
    int x0 = stretch->XDest(), y0 = stretch->YDest();
    int x1 = x0 + stretch->DestWidth(), y1 = y0 + stretch->DestHeight();
    if (!OnWindow(Window(), x0, y0, x1, y1)) return stretch->ScanLines();
    const int w = x1 - x0, h = y1 - y0;
    // Destination pixels whose source lies outside the DIB keep what the window had.
    std::vector<std::uint32_t> block(static_cast<std::size_t>(w) * h);
    if (!ReadPixels(x0, y0, w, h, block.data(), w * 4)) return 0;
    for (int ty = y0; ty < y1; ++ty)
        stretch->StretchRow(ty - stretch->YDest(), x0 - stretch->XDest(), x1 - stretch->XDest(),
                            block.data() + static_cast<std::size_t>(ty - y0) * w);
    return backends::Active().DrawPixels(surface, x0, y0, w, h, block.data(), w * 4) ? stretch->ScanLines() : 0;
}

BOOL WindowDC::BitBlt(int x, int y, int cx, int cy, DeviceContext* source, int x1, int y1, DWORD rop) {
    backends::Surface* surface = DrawableSurface(Window());
    if (!surface || cx < 0 || cy < 0) return FALSE;
    if (rop != SRCCOPY && rop != BLACKNESS && rop != WHITENESS) return FALSE;
    if (rop == SRCCOPY && !source) return FALSE;
    int left = x, top = y, right = x + cx, bottom = y + cy;
    if (!OnWindow(Window(), left, top, right, bottom)) return TRUE;
    const int w = right - left, h = bottom - top;
    std::vector<std::uint32_t> block(static_cast<std::size_t>(w) * h, rop == WHITENESS ? 0xFFFFFFu : 0u);
    if (rop == SRCCOPY && !source->ReadPixels(x1 + (left - x), y1 + (top - y), w, h, block.data(), w * 4))
        return FALSE;
    return backends::Active().DrawPixels(surface, left, top, w, h, block.data(), w * 4) ? TRUE : FALSE;
}

}  // namespace vcl::win32
