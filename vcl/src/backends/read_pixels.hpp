// What every backend's ReadPixels writes, as win32::ReadWindowPixels lays it out: w x h words
// 0x00RRGGBB for the request at (x, y) in window coordinates, rows strideBytes apart (a negative
// stride goes upwards in memory), and 0 wherever the request leaves what the window can give.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vcl::backends {

// A rectangle in window coordinates, end exclusive.
struct PixelSpan {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

inline PixelSpan Intersect(const PixelSpan& a, const PixelSpan& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// A destination, a size that is not empty, and rows of whole words at least a row apart.
inline bool ValidPixelRequest(const std::uint32_t* bgra, int w, int h, int strideBytes) {
    return bgra && w > 0 && h > 0 && std::abs(strideBytes) >= w * 4 && strideBytes % 4 == 0;
}

inline std::uint32_t* PixelRow(std::uint32_t* base, int strideBytes, int row) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(base) +
                                            static_cast<std::ptrdiff_t>(row) * strideBytes);
}

// Zeroes the request's pixels outside `given` (a part of the request, or empty: then all of them).
inline void ClearOutside(std::uint32_t* bgra, int strideBytes, int x, int y, int w, int h, const PixelSpan& given) {
    auto clear = [&](int row, int from, int count) {
        if (count > 0) std::memset(PixelRow(bgra, strideBytes, row) + from, 0, static_cast<std::size_t>(count) * 4);
    };
    for (int row = 0; row < h; ++row) {
        if (given.Empty() || y + row < given.y0 || y + row >= given.y1) {
            clear(row, 0, w);
        } else {
            clear(row, 0, given.x0 - x);
            clear(row, given.x1 - x, x + w - given.x1);
        }
    }
}

}  // namespace vcl::backends
