// GDI drawing on windows without a pixel format: a block of the window's pixels is read, the
// drawing lands on it, and the block goes back to the backend as the window's picture.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "backends/backend.hpp"
#include "graphics/dib_header.hpp"
#include "graphics/dib_pixels.hpp"
#include "vcl/Graphics.hpp"
#include "win32/window.hpp"
#include "win32/window_dc.hpp"

namespace vcl::win32 {
namespace {

// Enough for the largest header, its masks and a full 256-entry colour table.
constexpr std::size_t kMaxBitmapInfoBytes = graphics::kV5HeaderSize + 12 + 256 * 4;

int SourceOffset(int d, int n, int m) {
    return static_cast<int>((2 * std::int64_t(d) + 1) * m / (2 * std::int64_t(n)));
}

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
    if (!surface || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    graphics::DibFormat dib;
    try {
        dib = graphics::ParseDibHeader(reinterpret_cast<const std::uint8_t*>(info), kMaxBitmapInfoBytes).format;
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    if (!destWidth || !destHeight || !srcWidth || !srcHeight) return 0;
    const bool mirrorX = (destWidth < 0) != (srcWidth < 0), mirrorY = (destHeight < 0) != (srcHeight < 0);
    if (destWidth < 0) xDest += destWidth, destWidth = -destWidth;
    if (destHeight < 0) yDest += destHeight, destHeight = -destHeight;
    if (srcWidth < 0) xSrc += srcWidth, srcWidth = -srcWidth;
    if (srcHeight < 0) ySrc += srcHeight, srcHeight = -srcHeight;
    const int srcTop = dib.topDown ? ySrc : dib.height - ySrc - srcHeight;

    int x0 = xDest, y0 = yDest, x1 = xDest + destWidth, y1 = yDest + destHeight;
    if (!OnWindow(Window(), x0, y0, x1, y1)) return srcHeight;
    const int w = x1 - x0, h = y1 - y0;
    // Destination pixels whose source lies outside the DIB keep what the window had.
    std::vector<std::uint32_t> block(static_cast<std::size_t>(w) * h);
    if (!ReadPixels(x0, y0, w, h, block.data(), w * 4)) return 0;
    const std::size_t rowBytes = graphics::DibRowBytes(dib.width, dib.bitCount);
    const auto* dibBits = static_cast<const std::uint8_t*>(bits);
    std::vector<graphics::Pixel> sourceRow(static_cast<std::size_t>(dib.width));
    int unpackedRow = -1;
    for (int ty = y0; ty < y1; ++ty) {
        const int dy = ty - yDest;
        const int sy = srcTop + SourceOffset(mirrorY ? destHeight - 1 - dy : dy, destHeight, srcHeight);
        if (sy < 0 || sy >= dib.height) continue;
        if (sy != unpackedRow) {
            graphics::UnpackDibRow(dib, dibBits + rowBytes * std::size_t(dib.topDown ? sy : dib.height - 1 - sy),
                                   sourceRow.data());
            unpackedRow = sy;
        }
        std::uint32_t* out = block.data() + static_cast<std::size_t>(ty - y0) * w;
        for (int tx = x0; tx < x1; ++tx) {
            const int dx = tx - xDest;
            const int sx = xSrc + SourceOffset(mirrorX ? destWidth - 1 - dx : dx, destWidth, srcWidth);
            if (sx >= 0 && sx < dib.width) out[tx - x0] = sourceRow[std::size_t(sx)];
        }
    }
    return backends::Active().DrawPixels(surface, x0, y0, w, h, block.data(), w * 4) ? srcHeight : 0;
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
