// The picture of a window without a pixel format: what GDI drawing (a canvas, StretchDIBits) put
// there, kept by the backend as 0x00RRGGBB words so that the window shows it and ReadPixels gives
// it back, whatever covers the window. A window starts with no picture (it reads black); the first
// drawing makes one of the window's size. A resize keeps the part that still fits, black elsewhere.
// Windows with a pixel format show what OpenGL draws and never have a picture.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "backends/read_pixels.hpp"

namespace vcl::backends {

class WindowPicture {
public:
    bool Empty() const { return pixels_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

    void Resize(int width, int height) {
        if (Empty() || (width == width_ && height == height_)) {
            width_ = width, height_ = height;
            return;
        }
        std::vector<std::uint32_t> fresh(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0);
        for (int y = 0; y < std::min(height, height_); ++y)
            std::copy_n(Row(y), std::min(width, width_), fresh.data() + static_cast<std::size_t>(y) * width);
        pixels_ = std::move(fresh);
        width_ = width, height_ = height;
    }

    // Copies the request's pixels that lie on the window in; returns that part (empty: nothing).
    PixelSpan Put(int x, int y, int w, int h, const std::uint32_t* bgra, int strideBytes) {
        const PixelSpan on = Intersect({x, y, x + w, y + h}, {0, 0, width_, height_});
        if (on.Empty()) return on;
        if (Empty()) pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
        for (int row = on.y0; row < on.y1; ++row) {
            const std::uint32_t* from = PixelRow(const_cast<std::uint32_t*>(bgra), strideBytes, row - y) + (on.x0 - x);
            std::uint32_t* to = pixels_.data() + static_cast<std::size_t>(row) * width_ + on.x0;
            for (int col = 0; col < on.x1 - on.x0; ++col) to[col] = from[col] & 0x00FFFFFFu;
        }
        return on;
    }

    // ReadPixels from the picture: black where nothing was drawn, 0 outside the window.
    void Read(int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes) const {
        const PixelSpan on = Intersect({x, y, x + w, y + h}, {0, 0, width_, height_});
        ClearOutside(bgra, strideBytes, x, y, w, h, Empty() ? PixelSpan{} : on);
        if (Empty()) return;
        for (int row = on.y0; row < on.y1; ++row)
            std::copy_n(Row(row) + on.x0, on.x1 - on.x0, PixelRow(bgra, strideBytes, row - y) + (on.x0 - x));
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace vcl::backends
