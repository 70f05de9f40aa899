// A tiny, independent .bmp writer for tests: it lays out the headers field by field and takes the
// pixel rows as raw bytes in file order, so a test states exactly what is on disk.
#pragma once

#include <cstdint>
#include <vector>

namespace bmptest {

struct BmpLayout {
    std::uint32_t headerSize = 40;  // 12 (core), 40, 108 (V4) or 124 (V5)
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: top-down
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> masks{};    // r, g, b[, a]: inside a V4/V5 header, else after it
    std::vector<std::uint32_t> palette{};  // 0xRRGGBB
    std::vector<std::vector<std::uint8_t>> rows{};  // unpadded, in file order
    std::int64_t pixelOffset = -1;       // -1: right after the headers
};

inline void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
inline void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

inline std::vector<std::uint8_t> BuildBmp(const BmpLayout& s) {
    std::vector<std::uint8_t> b(14 + s.headerSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 14, s.headerSize);
    if (s.headerSize == 12) {
        Put16(b, 18, std::uint32_t(s.width));
        Put16(b, 20, std::uint32_t(s.height));
        Put16(b, 22, 1);
        Put16(b, 24, s.bitCount);
    } else {
        Put32(b, 18, std::uint32_t(s.width));
        Put32(b, 22, std::uint32_t(s.height));
        Put16(b, 26, 1);
        Put16(b, 28, s.bitCount);
        Put32(b, 30, s.compression);
        Put32(b, 38, 2835);
        Put32(b, 42, 2835);
        Put32(b, 46, s.colorsUsed);
        if (s.headerSize >= 108)
            for (std::size_t i = 0; i < s.masks.size(); ++i) Put32(b, 54 + 4 * i, s.masks[i]);
    }
    if (s.headerSize == 40)
        for (std::uint32_t m : s.masks) {
            b.resize(b.size() + 4);
            Put32(b, b.size() - 4, m);
        }
    for (std::uint32_t c : s.palette) {
        b.push_back(std::uint8_t(c));
        b.push_back(std::uint8_t(c >> 8));
        b.push_back(std::uint8_t(c >> 16));
        if (s.headerSize != 12) b.push_back(0);
    }
    Put32(b, 10, std::uint32_t(s.pixelOffset >= 0 ? s.pixelOffset : std::int64_t(b.size())));
    for (const auto& row : s.rows) {
        b.insert(b.end(), row.begin(), row.end());
        std::size_t pad = (4 - row.size() % 4) % 4;
        b.insert(b.end(), pad, 0);
    }
    Put32(b, 2, std::uint32_t(b.size()));
    return b;
}

}  // namespace bmptest
