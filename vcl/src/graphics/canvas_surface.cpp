// Cairo over a copy of a DC's pixels.
#include "graphics/canvas_surface.hpp"

#include <algorithm>
#include <vector>

#include "win32/dc.hpp"

namespace vcl::graphics {

bool DrawWithCairo(HDC DC, const TRect& Area, const std::function<void(cairo_t*)>& Draw) {
    win32::DeviceContext* dc = win32::LookupDC(DC);
    RECT reached{std::min(Area.left, Area.right), std::min(Area.top, Area.bottom), std::max(Area.left, Area.right),
                 std::max(Area.top, Area.bottom)};
    if (!dc || reached.left == reached.right || reached.top == reached.bottom) return false;
    // Only the part the drawing can reach is read, drawn and put back (a form's background under
    // the controls that fill it is none of it).
    if (!dc->NarrowToReached(reached)) return true;
    const int left = reached.left, top = reached.top;
    const int w = reached.right - reached.left, h = reached.bottom - reached.top;
    // The DC's words are 0x00RRGGBB, which is cairo's RGB24 on a little-endian machine.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, w);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(stride / 4) * static_cast<std::size_t>(h));
    if (!dc->ReadPixels(left, top, w, h, pixels.data(), stride)) return false;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_RGB24, w, h, stride);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -left, -top);
    Draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = stride / 4;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(DC, left, top, w, h, 0, 0, w, h, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    return true;
}

}  // namespace vcl::graphics
