#include "backends/x11/screen.hpp"

#include <X11/Xresource.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {
namespace {

int PixelsPerInch(int pixels, int millimetres) {
    if (millimetres <= 0) return 96;
    return static_cast<int>(std::lround(pixels * 25.4 / millimetres));
}

// Xft.dpi from the resources the server holds for the session (the root window's
// RESOURCE_MANAGER, read when the display opened); 0 when it is not set or not a resolution.
int ResourceDpi(::Display* x) {
    const char* resources = XResourceManagerString(x);
    if (!resources) return 0;
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (!db) return 0;
    char* type = nullptr;
    XrmValue value{};
    int dpi = 0;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr && type &&
        std::strcmp(type, "String") == 0) {
        // In the C notation whatever the program's numeric locale is.
        double parsed = 0;
        const char* end = value.addr + std::strlen(value.addr);
        if (std::from_chars(value.addr, end, parsed).ec == std::errc() && parsed >= 1 && parsed < 10000)
            dpi = static_cast<int>(std::lround(parsed));
    }
    XrmDestroyDatabase(db);
    return dpi;
}

ScreenMetrics Measure() {
    const Connection* c = Open();
    if (!c) return {96, 96, 0, 0, 32, 0};
    const int w = DisplayWidth(c->x, c->screen), h = DisplayHeight(c->x, c->screen);
    // A 24-bit TrueColor screen keeps 32 bits per pixel, as Win32 reports such a screen.
    const int bits = c->depth == 24 ? 32 : c->depth;
    if (const int dpi = ResourceDpi(c->x)) return {dpi, dpi, w, h, bits, 1};
    return {PixelsPerInch(w, DisplayWidthMM(c->x, c->screen)), PixelsPerInch(h, DisplayHeightMM(c->x, c->screen)), w,
            h, bits, 1};
}

}  // namespace

ScreenMetrics X11Screen() {
    static const ScreenMetrics metrics = Measure();
    return metrics;
}

}  // namespace vcl::backends::x11
