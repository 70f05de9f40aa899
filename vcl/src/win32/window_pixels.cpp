// ReadWindowPixels and SharedWindowPixels: what a window shows, for canvases and BitBlt from a
// window.
#include <cstdlib>

#include "backends/backend.hpp"
#include "win32/backend_failure.hpp"
#include "win32/dc.hpp"
#include "win32/window.hpp"

namespace vcl::win32 {

// Pixels come from the window's surface through the active backend, either copied into the
// caller's buffer or returned as shared read-only memory.
bool ReadWindowPixels(HWND hwnd, int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes) {
    Window* window = LookupWindow(hwnd);
    // Only the stride's magnitude is checked, so negative strides pass: w = 10 needs 40 bytes, and
    // -40 is accepted.
    if (!window || !window->surface || !bgra || w <= 0 || h <= 0 || std::abs(strideBytes) < w * 4) return false;
    // Clears any earlier error so a failure below reflects this read alone.
    backends::ClearBackendError();
    if (!backends::Active().ReadPixels(window->surface, x, y, w, h, bgra, strideBytes))
        return FailFromBackend(ERROR_INVALID_PARAMETER, false);
    return true;
}

std::shared_ptr<const util::PixelMemory> SharedWindowPixels(HWND hwnd, int w, int h) {
    Window* window = LookupWindow(hwnd);
    const backends::Backend& backend = backends::Active();
    // SharedFrame is optional for a backend, so callers must handle null.
    if (!window || !window->surface || !backend.SharedFrame) return nullptr;
    return backend.SharedFrame(window->surface, w, h);
}

}  // namespace vcl::win32
