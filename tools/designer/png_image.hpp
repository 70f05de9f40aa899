// Pictures the designer writes: a cairo image surface (RGB24) and its PNG encoding.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <cairo.h>

namespace designer {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A new opaque Width x Height surface; std::runtime_error when cairo cannot make it.
Surface NewSurface(int Width, int Height);

// A surface holding a copy of 32-bit pixels laid out as top-down rows of 0x00RRGGBB words.
Surface SurfaceFromPixels(const std::uint32_t* Pixels, int Width, int Height, int StrideBytes);

// The surface as PNG file bytes.
std::string EncodePng(cairo_surface_t* Surface);

}  // namespace designer
