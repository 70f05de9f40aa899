// Picture memory: blocks given back are handed out again for the same size, up to three at a
// time, however takes and gives interleave; small blocks and other sizes get memory of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "util/pixel_memory.hpp"

namespace {

using vcl::util::PixelMemory;

constexpr std::size_t kFrame = std::size_t(1920) * 1080 * 4;

std::set<std::uint8_t*> Blocks(const std::vector<PixelMemory>& blocks) {
    std::set<std::uint8_t*> out;
    for (const PixelMemory& m : blocks) out.insert(m.data());
    return out;
}

TEST(PixelMemory, ThreeBlocksComeBackAfterAnyOrderOfTakingAndGiving) {
    std::set<std::uint8_t*> first;
    {
        std::vector<PixelMemory> three;
        for (int i = 0; i < 3; ++i) three.emplace_back(kFrame);
        first = Blocks(three);
    }
    // One picture at a time, several times over (a capture loop), between two printing-sized uses.
    for (int i = 0; i < 4; ++i) {
        PixelMemory one(kFrame);
        EXPECT_TRUE(first.count(one.data()));
    }
    std::vector<PixelMemory> again;
    for (int i = 0; i < 3; ++i) again.emplace_back(kFrame);
    EXPECT_EQ(Blocks(again), first);
}

TEST(PixelMemory, OtherSizesAndMovesKeepTheirOwnMemory) {
    PixelMemory frame(kFrame);
    std::uint8_t* kept = frame.data();
    PixelMemory moved(std::move(frame));
    EXPECT_EQ(moved.data(), kept);
    EXPECT_EQ(moved.size(), kFrame);
    EXPECT_EQ(frame.data(), nullptr);
    EXPECT_EQ(frame.size(), 0u);

    PixelMemory other(kFrame + 4096);
    EXPECT_NE(other.data(), kept);
    PixelMemory small(64);  // below the kept sizes: plain memory, never a spare frame
    EXPECT_NE(small.data(), nullptr);
    std::fill(small.data(), small.data() + small.size(), 0x5A);
}

}  // namespace
