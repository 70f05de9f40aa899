// The geometry of a printed page in printer dots: the media sheet, and the printable area within it
// where drawing happens. A page renderer's origin (0, 0) is the printable area's top-left corner.
#pragma once

namespace vcl::print {

struct PageGeometry {
    int dpiX = 300;
    int dpiY = 300;
    int mediaWidth = 0;        // the sheet, in dots
    int mediaHeight = 0;
    int printableLeft = 0;     // the printable area within the sheet, in dots
    int printableTop = 0;
    int printableWidth = 0;
    int printableHeight = 0;

    // A sheet with no margins: all of it is printable.
    static PageGeometry Borderless(int dpiX, int dpiY, int widthDots, int heightDots) {
        PageGeometry g;
        g.dpiX = dpiX;
        g.dpiY = dpiY;
        g.mediaWidth = g.printableWidth = widthDots;
        g.mediaHeight = g.printableHeight = heightDots;
        return g;
    }
};

// Lengths in hundredths of a millimetre (the spooler's unit for media) to dots, rounded to nearest.
constexpr int HundredthsMmToDots(int hundredthsMm, int dpi) {
    return static_cast<int>((static_cast<long long>(hundredthsMm) * dpi + 1270) / 2540);
}

}  // namespace vcl::print
