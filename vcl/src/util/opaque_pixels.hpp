// Moving 32-bit pixels of the layout every opaque 32-bit surface here shares (bytes B, G, R and a
// fourth byte that is kept zero: readers of a DIB take a non-zero one for alpha). Four pixels go
// per step, as two masked 64-bit words, which the compiler turns into 16-byte moves: the loops run
// at the speed of memcpy rather than byte by byte.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vcl::util {

static_assert(std::endian::native == std::endian::little,
              "pixel words are the bytes B, G, R, X read as a little-endian word");

namespace opaque_pixels {
constexpr std::uint64_t kTwoColours = 0x00FFFFFF00FFFFFFull;
constexpr std::uint32_t kOneColour = 0x00FFFFFFu;
}  // namespace opaque_pixels

// Copies count pixels from src to dst (apart, or the very same place; any alignment), writing each
// one's fourth byte as zero.
inline void CopyOpaquePixels(const void* src, void* dst, std::size_t count) {
    using namespace opaque_pixels;
    const auto* s = static_cast<const unsigned char*>(src);
    auto* d = static_cast<unsigned char*>(dst);
    for (std::size_t steps = count / 4; steps > 0; --steps, s += 16, d += 16) {
        std::uint64_t four[2];
        std::memcpy(four, s, 16);
        four[0] &= kTwoColours;
        four[1] &= kTwoColours;
        std::memcpy(d, four, 16);
    }
    for (std::size_t rest = count % 4; rest > 0; --rest, s += 4, d += 4) {
        std::uint32_t one;
        std::memcpy(&one, s, 4);
        one &= kOneColour;
        std::memcpy(d, &one, 4);
    }
}

// Exchanges count pixels between a and b (apart), writing each one's fourth byte as zero.
inline void SwapOpaquePixels(void* a, void* b, std::size_t count) {
    using namespace opaque_pixels;
    auto* x = static_cast<unsigned char*>(a);
    auto* y = static_cast<unsigned char*>(b);
    for (std::size_t steps = count / 4; steps > 0; --steps, x += 16, y += 16) {
        std::uint64_t fromX[2], fromY[2];
        std::memcpy(fromX, x, 16);
        std::memcpy(fromY, y, 16);
        fromX[0] &= kTwoColours;
        fromX[1] &= kTwoColours;
        fromY[0] &= kTwoColours;
        fromY[1] &= kTwoColours;
        std::memcpy(x, fromY, 16);
        std::memcpy(y, fromX, 16);
    }
    for (std::size_t rest = count % 4; rest > 0; --rest, x += 4, y += 4) {
        std::uint32_t fromX, fromY;
        std::memcpy(&fromX, x, 4);
        std::memcpy(&fromY, y, 4);
        fromX &= kOneColour;
        fromY &= kOneColour;
        std::memcpy(x, &fromY, 4);
        std::memcpy(y, &fromX, 4);
    }
}

}  // namespace vcl::util
