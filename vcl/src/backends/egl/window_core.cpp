/*
 * Numbers and sizes new windows, stores their realised palette, and applies that palette to pixels
 * read back from them.
 */
#include "backends/egl/window_core.hpp"

#include <algorithm>
#include <atomic>

#include "backends/egl/palette_quantize.hpp"

namespace vcl::backends::egl {
namespace {

// Starts at 1, so that the 0 of an empty ThreadBinding matches no started window.
std::atomic<std::uint64_t> g_nextSerial{1};

}  // namespace

void StartWindowCore(WindowCore& window, int width, int height) {
    window.serial = g_nextSerial.fetch_add(1);
    window.width = std::max(width, 0);
    window.height = std::max(height, 0);
}

bool RealizePalette(Surface* surface, const PALETTEENTRY* entries, int count) {
    WindowCore* w = AsWindowCore(surface);
    return w && KeepRealisedPalette(w->palette, entries, count);
}

void ShowThroughPalette(const WindowCore& window, const PixelSpan& on, int x, int y, std::uint32_t* bgra,
                        int strideBytes) {
    if (!window.format || on.Empty()) return;
    // bgra starts at window position (x, y): for x = -5 and on.x0 = 0, the first pixel lies 5 into
    // its row.
    std::uint32_t* first = PixelRow(bgra, strideBytes, on.y0 - y) + (on.x0 - x);
    QuantizeThroughPalette(*window.format, window.palette, first, on.x1 - on.x0, on.y1 - on.y0, strideBytes);
}

}  // namespace vcl::backends::egl
