// What every EGL backend keeps of a window, whatever its drawable: a serial, the size, the one
// pixel format and the realised palette. A backend's window surface derives from this and adds
// its drawables (headless: pbuffers; x11: an X window and its EGL window surface).
#pragma once

#include <cstdint>
#include <vector>

#include "backends/backend.hpp"
#include "backends/egl/egl_formats.hpp"
#include "backends/read_pixels.hpp"

namespace vcl::backends::egl {

struct WindowCore : Surface {
    std::uint64_t serial = 0;  // unique for the process: thread bindings compare these, not addresses
    int width = 0;
    int height = 0;
    const Format* format = nullptr;     // none until SetSurfaceFormat
    std::vector<PALETTEENTRY> palette;  // the realised palette
};

inline WindowCore* AsWindowCore(Surface* s) { return static_cast<WindowCore*>(s); }

// A new window's serial and its size (negative sizes are empty).
void StartWindowCore(WindowCore& window, int width, int height);

// The backend operation: the window's realised palette becomes a copy of entries.
bool RealizePalette(Surface* surface, const PALETTEENTRY* entries, int count);

// Rewrites the part `on` of a ReadPixels request at (x, y), already read, as the window's palette
// format shows it (nothing for a format without a palette; palette_quantize.hpp).
void ShowThroughPalette(const WindowCore& window, const PixelSpan& on, int x, int y, std::uint32_t* bgra,
                        int strideBytes);

}  // namespace vcl::backends::egl
