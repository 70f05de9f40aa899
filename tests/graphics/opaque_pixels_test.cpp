// The 32-bit pixel copies and the clearing in place: every count (the eight-pixel steps and the pixels after them), at any
// alignment, clear the fourth byte of exactly the pixels they move and touch nothing else.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "util/opaque_pixels.hpp"

namespace {

constexpr std::uint8_t kUntouched = 0x5A;

// count pixels of distinct bytes, the fourth one set, starting `offset` bytes into a buffer
// with untouched bytes around them.
struct Pixels {
    std::vector<std::uint8_t> buffer;
    std::size_t offset;
    Pixels(std::size_t count, std::size_t offset, std::uint8_t seed)
        : buffer(4 * count + 16, kUntouched), offset(offset) {
        for (std::size_t i = 0; i < 4 * count; ++i) buffer[offset + i] = static_cast<std::uint8_t>(seed + i * 7 + 1);
    }
    std::uint8_t* at() { return buffer.data() + offset; }
    std::uint8_t Byte(std::size_t i) const { return buffer[offset + i]; }
};

TEST(OpaquePixels, CopySwapAndClearClearTheFourthByteOfEveryPixelTheyMove) {
    for (std::size_t count = 0; count <= 40; ++count)
        for (std::size_t offset = 0; offset < 4; ++offset) {
            SCOPED_TRACE(testing::Message() << count << " pixels at offset " << offset);
            const Pixels a0(count, offset, 10), b0(count, 3 - offset, 100);

            Pixels copied(count, 3 - offset, 200);
            vcl::util::CopyOpaquePixels(a0.buffer.data() + offset, copied.at(), count);
            Pixels inPlace = a0;
            vcl::util::CopyOpaquePixels(inPlace.at(), inPlace.at(), count);
            Pixels cleared = a0;
            vcl::util::ClearFourthBytes(cleared.at(), count);
            Pixels a = a0, b = b0;
            vcl::util::SwapOpaquePixels(a.at(), b.at(), count);

            for (std::size_t i = 0; i < 4 * count; ++i) {
                const bool fourth = i % 4 == 3;
                EXPECT_EQ(copied.Byte(i), fourth ? 0 : a0.Byte(i)) << i;
                EXPECT_EQ(inPlace.Byte(i), fourth ? 0 : a0.Byte(i)) << i;
                EXPECT_EQ(cleared.Byte(i), fourth ? 0 : a0.Byte(i)) << i;
                EXPECT_EQ(a.Byte(i), fourth ? 0 : b0.Byte(i)) << i;
                EXPECT_EQ(b.Byte(i), fourth ? 0 : a0.Byte(i)) << i;
            }
            // Nothing before or after the pixels is written.
            for (const Pixels* p : {&copied, &cleared, &a, &b})
                for (std::size_t i = 0; i < p->buffer.size(); ++i)
                    if (i < p->offset || i >= p->offset + 4 * count) {
                        EXPECT_EQ(p->buffer[i], kUntouched) << i;
                    }
        }
}

}  // namespace
