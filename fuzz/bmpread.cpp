// Fuzzes the .bmp decoder. Any input either decodes or raises EInvalidGraphic; a decoded image
// written back as a 32-bit file must decode to the same colours.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "graphics/bmp_codec.hpp"
#include "vcl/System.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vcl::graphics;
    BmpImage image;
    try {
        image = DecodeBmp(data, size);
    } catch (const vcl::EInvalidGraphic&) {
        return 0;
    }
    DibFormat plain;
    plain.width = image.format.width;
    plain.height = image.format.height;
    plain.bitCount = 32;
    std::vector<std::uint8_t> file = EncodeBmp(plain, image.pixels.data());
    BmpImage again = DecodeBmp(file.data(), file.size());
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        if ((image.pixels[i] & 0x00FFFFFF) != again.pixels[i]) std::abort();
    return 0;
}
