// One colour channel of a pixel word given by its mask (a DIB's BI_BITFIELDS masks, an X visual's
// masks): where its bits sit, and scaling them to and from 8 bits.
#pragma once

#include <bit>
#include <cstdint>

namespace vcl::util {

struct ChannelMask {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit ChannelMask(std::uint32_t m) : mask(m) {
        if (!m) return;
        shift = std::countr_zero(m);
        bits = std::bit_width(m >> shift);
    }
    std::uint32_t Expand(std::uint32_t word) const {
        if (!bits) return 0;
        std::uint32_t v = (word & mask) >> shift;
        if (bits >= 8) return v >> (bits - 8);
        std::uint32_t max = (1u << bits) - 1;
        return (v * 255 + max / 2) / max;
    }
    std::uint32_t Reduce(std::uint32_t v8) const {
        if (!bits) return 0;
        std::uint64_t max = (std::uint64_t(1) << bits) - 1;
        return static_cast<std::uint32_t>(((v8 * max + 127) / 255) << shift) & mask;
    }
};

}  // namespace vcl::util
