/*
 * Makes cairo image surfaces, fills them from raw pixels and encodes them as PNG in memory.
 * Failures that cairo reports as a status become std::runtime_error, and the surfaces made here
 * are owned by a smart pointer, so they are released on those paths too.
 */
#include "png_image.hpp"

#include <cstring>
#include <stdexcept>

namespace designer {

Surface NewSurface(int Width, int Height) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height));
    // Cairo returns an error surface rather than null, so only the status tells a failure.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a " + std::to_string(Width) + " x " + std::to_string(Height) +
                                 " picture: " + cairo_status_to_string(cairo_surface_status(s.get())));
    return s;
}

Surface SurfaceFromPixels(const std::uint32_t* Pixels, int Width, int Height, int StrideBytes) {
    Surface s = NewSurface(Width, Height);
    cairo_surface_flush(s.get());
    // RGB24 keeps each pixel as a native 32-bit word 0x00RRGGBB: the rows copy as they are.
    unsigned char* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    const auto* src = reinterpret_cast<const unsigned char*>(Pixels);
    // Copied row by row because the strides may differ: a row 3 pixels wide moves 12 bytes, and
    // the padding on either side is skipped.
    for (int y = 0; y < Height; ++y)
        std::memcpy(data + static_cast<std::size_t>(y) * stride, src + static_cast<std::size_t>(y) * StrideBytes,
                    static_cast<std::size_t>(Width) * 4);
    cairo_surface_mark_dirty(s.get());
    return s;
}

std::string EncodePng(cairo_surface_t* Surface) {
    std::string bytes;
    // Captures nothing, so that it converts to the plain function pointer cairo takes; the string
    // travels through the closure argument.
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_status_t status = cairo_surface_write_to_png_stream(Surface, append, &bytes);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cannot encode the picture as PNG: ") + cairo_status_to_string(status));
    return bytes;
}

}  // namespace designer
