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

// The parts of the rectangle [x0, x1) x [y0, y1) that drawing on the window reaches: all of it, or
// on a window with WS_CLIPCHILDREN what its visible children leave, as Win32 clips such a window's
// DC. What lies under a child is never shown, so it is not put into the picture at all: a form
// that its controls fill sends nothing to the window system when it paints its background.
std::vector<RECT> ReachedParts(const struct Window& w, int x0, int y0, int x1, int y1) {
    std::vector<RECT> parts{RECT{x0, y0, x1, y1}};
    if (!(w.style & WS_CLIPCHILDREN)) return parts;
    for (HWND child : w.children) {
        const struct Window* c = LookupWindow(child);
        if (!c || !(c->style & WS_CHILD) || !(c->style & WS_VISIBLE) || c->width <= 0 || c->height <= 0) continue;
        const RECT cut{c->x, c->y, c->x + c->width, c->y + c->height};
        std::vector<RECT> left;
        for (const RECT& p : parts) {
            if (cut.left >= p.right || cut.right <= p.left || cut.top >= p.bottom || cut.bottom <= p.top) {
                left.push_back(p);
                continue;
            }
            // The bands above and below the cut, then what lies beside it between them.
            const LONG top = std::max(p.top, cut.top), bottom = std::min(p.bottom, cut.bottom);
            if (p.top < top) left.push_back({p.left, p.top, p.right, top});
            if (bottom < p.bottom) left.push_back({p.left, bottom, p.right, p.bottom});
            if (p.left < cut.left) left.push_back({p.left, top, cut.left, bottom});
            if (cut.right < p.right) left.push_back({cut.right, top, p.right, bottom});
        }
        parts = std::move(left);
    }
    return parts;
}

// Puts a block drawn for (x0, y0)-(x1, y1) of the window into its picture, the parts that drawing
// reaches only.
bool PutBlock(HWND hwnd, backends::Surface* surface, int x0, int y0, int x1, int y1, const std::uint32_t* block) {
    const int stride = x1 - x0;
    for (const RECT& p : ReachedParts(*LookupWindow(hwnd), x0, y0, x1, y1)) {
        const std::uint32_t* first = block + static_cast<std::size_t>(p.top - y0) * stride + (p.left - x0);
        if (!backends::Active().DrawPixels(surface, p.left, p.top, p.right - p.left, p.bottom - p.top, first,
                                           stride * 4))
            return false;
    }
    return true;
}

}  // namespace

bool WindowDC::NarrowToReached(RECT& area) const {
    const struct Window* w = Window() ? LookupWindow(Window()) : nullptr;
    if (!w) return DeviceContext::NarrowToReached(area);
    int x0 = area.left, y0 = area.top, x1 = area.right, y1 = area.bottom;
    if (!OnWindow(Window(), x0, y0, x1, y1)) return false;
    RECT box{x1, y1, x0, y0};
    for (const RECT& p : ReachedParts(*w, x0, y0, x1, y1))
        box = {std::min(box.left, p.left), std::min(box.top, p.top), std::max(box.right, p.right),
               std::max(box.bottom, p.bottom)};
    if (box.left >= box.right || box.top >= box.bottom) return false;
    area = box;
    return true;
}

int WindowDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                            int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    backends::Surface* surface = DrawableSurface(Window());
    if (!surface) return 0;
    std::optional<DibStretch> stretch =
        DibStretch::Parse(xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits, info, usage, rop);
    if (!stretch) return 0;
    // Only what the drawing reaches is read and stretched.
    RECT reached{stretch->XDest(), stretch->YDest(), stretch->XDest() + stretch->DestWidth(),
                 stretch->YDest() + stretch->DestHeight()};
    if (!NarrowToReached(reached)) return stretch->ScanLines();
    const int x0 = reached.left, y0 = reached.top, x1 = reached.right, y1 = reached.bottom;
    const int w = x1 - x0, h = y1 - y0;
    // Destination pixels whose source lies outside the DIB keep what the window had.
    std::vector<std::uint32_t> block(static_cast<std::size_t>(w) * h);
    if (!ReadPixels(x0, y0, w, h, block.data(), w * 4)) return 0;
    for (int ty = y0; ty < y1; ++ty)
        stretch->StretchRow(ty - stretch->YDest(), x0 - stretch->XDest(), x1 - stretch->XDest(),
                            block.data() + static_cast<std::size_t>(ty - y0) * w);
    return PutBlock(Window(), surface, x0, y0, x1, y1, block.data()) ? stretch->ScanLines() : 0;
}

BOOL WindowDC::BitBlt(int x, int y, int cx, int cy, DeviceContext* source, int x1, int y1, DWORD rop) {
    backends::Surface* surface = DrawableSurface(Window());
    if (!surface || cx < 0 || cy < 0) return FALSE;
    if (rop != SRCCOPY && rop != BLACKNESS && rop != WHITENESS) return FALSE;
    if (rop == SRCCOPY && !source) return FALSE;
    // Only what the drawing reaches is read.
    RECT reached{x, y, x + cx, y + cy};
    if (!NarrowToReached(reached)) return TRUE;
    const int left = reached.left, top = reached.top, right = reached.right, bottom = reached.bottom;
    const int w = right - left, h = bottom - top;
    std::vector<std::uint32_t> block(static_cast<std::size_t>(w) * h, rop == WHITENESS ? 0xFFFFFFu : 0u);
    if (rop == SRCCOPY && !source->ReadPixels(x1 + (left - x), y1 + (top - y), w, h, block.data(), w * 4))
        return FALSE;
    return PutBlock(Window(), surface, left, top, right, bottom, block.data()) ? TRUE : FALSE;
}

}  // namespace vcl::win32
