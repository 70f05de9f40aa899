// The .bmp codec: every depth, compression and row order it reads, what it writes, what it refuses,
// and agreement with two independent decoders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bmp_builder.hpp"
#include "external_decoders.hpp"
#include "graphics/bmp_codec.hpp"
#include "temp_dir.hpp"
#include "vcl/System.hpp"

using namespace vcl::graphics;
using bmptest::BmpLayout;
using bmptest::BuildBmp;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a full 8-bit colour table of 256 distinct colours. Each channel follows its own function
// of the index, so swapped channels or an index that is off by one change the result: entry 0 is
// 0x00FF55 and entry 255 is 0xFF00AA.
std::vector<std::uint32_t> Ramp256() {
    std::vector<std::uint32_t> p;
    for (std::uint32_t i = 0; i < 256; ++i) p.push_back(i << 16 | (255 - i) << 8 | (i ^ 0x55));
    return p;
}

// One valid file and the pixels it must decode to. The layout's rows are in file order while
// expected starts at the top, so a bottom-up case lists its rows in opposite orders in the two
// places.
struct ReadCase {
    const char* name;
    BmpLayout layout;
    std::vector<Pixel> expected;  // top row first
};

constexpr Pixel A = 0x112233, B = 0xAABBCC;

// Channels narrower than 8 bits must scale to full range: the 555 word 0x0010 has blue 16 of 31,
// giving 0x84, and the 565 word 0x0020 has green 1 of 63, giving 0x04. In the 4444 case the bytes
// 0A 8F form 0x8F0A, so alpha 8, red F, green 0 and blue A become 0x88FF00AA. Where a paletted
// case leaves colorsUsed at 0, its table holds all 2^bitCount entries, because the decoder has to
// take 0 as a full table.
std::vector<ReadCase> ReadCases() {
    auto ramp = Ramp256();
    return {
        {"1bit_bottom_up_row_crossing_a_byte",
         {.width = 10, .height = 2, .bitCount = 1, .palette = {A, B},
          .rows = {{0b10101010, 0b10000000}, {0x00, 0x40}}},
         {A, A, A, A, A, A, A, A, A, B, B, A, B, A, B, A, B, A, B, A}},
        {"4bit_top_down_short_table_index_past_table_is_black",
         {.width = 3, .height = -2, .bitCount = 4, .colorsUsed = 3,
          .palette = {0xFF0000, 0x00FF00, 0x0000FF}, .rows = {{0x01, 0x20}, {0x2F, 0x00}}},
         {0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF, 0x000000, 0xFF0000}},
        {"8bit_full_table_row_padding",
         {.width = 5, .height = 1, .bitCount = 8, .palette = ramp, .rows = {{0, 1, 128, 254, 255}}},
         {ramp[0], ramp[1], ramp[128], ramp[254], ramp[255]}},
        {"16bit_rgb_is_555",
         {.width = 3, .height = 1, .bitCount = 16, .rows = {{0x00, 0x7C, 0xE0, 0x03, 0x10, 0x00}}},
         {0xFF0000, 0x00FF00, 0x000084}},
        {"16bit_bitfields_565_masks_after_info_header",
         {.width = 3, .height = 1, .bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F},
          .rows = {{0x00, 0xF8, 0xE0, 0x07, 0x20, 0x00}}},
         {0xFF0000, 0x00FF00, 0x000400}},
        {"16bit_bitfields_4444_with_alpha_inside_v5_header",
         {.headerSize = 124, .width = 1, .height = 1, .bitCount = 16, .compression = 3,
          .masks = {0x0F00, 0x00F0, 0x000F, 0xF000}, .rows = {{0x0A, 0x8F}}},
         {0x88FF00AA}},
        {"24bit_bottom_up",
         {.width = 1, .height = 2, .bitCount = 24, .rows = {{0x01, 0x02, 0x03}, {0x10, 0x20, 0x30}}},
         {0x302010, 0x030201}},
        {"32bit_rgb_top_down_fourth_byte_ignored",
         {.width = 1, .height = -2, .bitCount = 32,
          .rows = {{0x11, 0x22, 0x33, 0x7F}, {0x44, 0x55, 0x66, 0x00}}},
         {0x332211, 0x665544}},
        {"32bit_bitfields_standard_masks_after_info_header",
         {.width = 2, .height = 1, .bitCount = 32, .compression = 3, .masks = {0xFF0000, 0xFF00, 0xFF},
          .rows = {{1, 2, 3, 0, 4, 5, 6, 0}}},
         {0x030201, 0x060504}},
        {"32bit_bitfields_rgba_byte_order_inside_v4_header",
         {.headerSize = 108, .width = 1, .height = 1, .bitCount = 32, .compression = 3,
          .masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, .rows = {{0x10, 0x20, 0x30, 0x40}}},
         {0x40102030}},
        {"core_header_1bit_rgbtriple_table",
         {.headerSize = 12, .width = 3, .height = 1, .bitCount = 1, .palette = {0x010203, 0xFFEEDD},
          .rows = {{0b01000000}}},
         {0x010203, 0xFFEEDD, 0x010203}},
        {"core_header_24bit",
         {.headerSize = 12, .width = 1, .height = 1, .bitCount = 24, .rows = {{9, 8, 7}}},
         {0x070809}},
    };
}

TEST(BmpDecode, ReadsEveryDepthCompressionAndRowOrder) {
    for (const auto& c : ReadCases()) {
        SCOPED_TRACE(c.name);
        Bytes file = BuildBmp(c.layout);
        BmpImage image = DecodeBmp(file.data(), file.size());
        EXPECT_EQ(image.format.width, c.layout.width);
        // The decoder reports the height without its sign and keeps the row order in topDown, so
        // code that uses format.height needs no sign handling.
        EXPECT_EQ(image.format.height, std::abs(c.layout.height));
        EXPECT_EQ(image.format.topDown, c.layout.height < 0);
        EXPECT_EQ(image.format.bitCount, c.layout.bitCount);
        // The table must come back with the length it was stored with: the 4-bit case has three
        // entries and is not filled up to 16. Deeper formats carry no palette here, so there is
        // nothing to compare.
        if (c.layout.bitCount <= 8) {
            EXPECT_EQ(image.format.colorTable, c.layout.palette);
        }
        EXPECT_EQ(image.pixels, c.expected);
    }
}

// A broken file and the part of the error message that names its fault. A substring is enough,
// since the common prefix is checked separately.
struct BadCase {
    const char* name;
    Bytes file;
    const char* reason;
};

// Overwrites width bytes at the given offset, lowest byte first, as .bmp fields are stored. The
// buffer is taken by value, so one good file can serve many cases; the offset plus width must lie
// inside it.
Bytes Patched(Bytes b, std::size_t at, std::uint32_t v, int width = 4) {
    for (int i = 0; i < width; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
    return b;
}

// Most cases change one field of a file that otherwise decodes, so the reported reason can come
// from that field alone. The offsets count from the start of the file: 14 header size, 18 width,
// 22 height, 28 depth, 30 compression, 46 colours used.
std::vector<BadCase> BadCases() {
    // Two rows of 6 bytes, each padded to 8, make a file of 54 + 16 = 70 bytes. The last byte is
    // padding, so the case that drops it shows that the decoder wants the final row's padding too.
    const BmpLayout ok24{.width = 2, .height = 2, .bitCount = 24, .rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 1, 2, 3}}};
    const Bytes good = BuildBmp(ok24);
    // The table takes bytes 54 to 61, so a cut at 58 leaves one entry of two. The patched count of
    // 17 is one more than 4 bits can index.
    const BmpLayout ok4{.width = 2, .height = 1, .bitCount = 4, .colorsUsed = 2, .palette = {0, 0xFFFFFF}, .rows = {{0x01}}};
    const Bytes good4 = BuildBmp(ok4);
    // The three masks follow the 40-byte header at bytes 54 to 65. A cut at 60 leaves half of
    // them, which must be reported as truncation before their zero values are looked at.
    BmpLayout bitfields{.width = 1, .height = 1, .bitCount = 16, .compression = 3, .masks = {0, 0, 0}, .rows = {{0, 0}}};
    const Bytes emptyMasks = BuildBmp(bitfields);
    BmpLayout rle{.width = 1, .height = 1, .bitCount = 8, .compression = 1, .palette = Ramp256(), .rows = {{0, 0}}};
    // The headers end at byte 54, so an offset of 40 points back into them. BuildBmp stores the
    // offset as given and does not move the pixels.
    BmpLayout inside{.width = 1, .height = 1, .bitCount = 24, .rows = {{0, 0, 0}}, .pixelOffset = 40};
    BmpLayout beyond{.width = 1, .height = 1, .bitCount = 24, .rows = {{0, 0, 0}}, .pixelOffset = 1000};
    return {
        {"empty", {}, "truncated file header"},
        {"short_file_header", Bytes(good.begin(), good.begin() + 10), "truncated file header"},
        {"signature", Patched(good, 0, 'X', 1), "no 'BM' signature"},
        {"header_size", Patched(good, 14, 20), "unsupported header size 20"},
        {"info_header_cut", Bytes(good.begin(), good.begin() + 40), "truncated bitmap header"},
        {"width_zero", Patched(good, 18, 0), "width 0 is not positive"},
        {"width_negative", Patched(good, 18, std::uint32_t(-5)), "width -5 is not positive"},
        {"height_zero", Patched(good, 22, 0), "height 0 is not valid"},
        {"depth_7", Patched(good, 28, 7, 2), "unsupported depth of 7 bits"},
        {"depth_0", Patched(good, 28, 0, 2), "unsupported depth of 0 bits"},
        {"run_length", BuildBmp(rle), "run-length encoded bitmaps are not supported"},
        {"compression_png", Patched(good, 30, 5), "unsupported compression 5"},
        {"bitfields_at_24_bits", Patched(good, 30, 3), "BI_BITFIELDS needs 16 or 32 bits"},
        {"bitfields_masks_empty", emptyMasks, "colour masks are empty"},
        {"bitfields_masks_cut", Bytes(emptyMasks.begin(), emptyMasks.begin() + 60), "truncated colour masks"},
        {"table_too_large", Patched(good4, 46, 17), "colour table of 17 entries is too large for 4 bits"},
        {"table_cut", Bytes(good4.begin(), good4.begin() + 58), "truncated colour table"},
        {"offset_inside_headers", BuildBmp(inside), "pixel data offset 40 lies inside the headers"},
        {"offset_beyond_file", BuildBmp(beyond), "truncated pixel data"},
        {"pixels_one_byte_short", Bytes(good.begin(), good.end() - 1), "truncated pixel data"},
    };
}

TEST(BmpDecode, MalformedOrTruncatedFilesRaiseInvalidGraphicWithTheReason) {
    for (const auto& c : BadCases()) {
        SCOPED_TRACE(c.name);
        try {
            // For the empty case data() may be null, so the size has to be judged before the first
            // byte is read.
            DecodeBmp(c.file.data(), c.file.size());
            // Reached when nothing was thrown. An exception of another type is not caught here and
            // fails the test through the framework.
            ADD_FAILURE() << "decoded";
        } catch (const vcl::EInvalidGraphic& e) {
            // Searching backwards from position 0 can match at the start alone, so this checks for
            // a prefix.
            EXPECT_EQ(e.Message().rfind("Bitmap image is not valid: ", 0), 0u) << e.Message();
            EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
        }
    }
}

// Headers that would ask for gigabytes are refused from their sizes alone: the first two exceed the
// limits, the third is within them (2^28 pixels) but its pixels are not in the file.
TEST(BmpDecode, HugeClaimsAreRefusedBeforeAllocating) {
    struct Huge {
        std::int32_t width, height;
        const char* reason;
    };
    // The second case has both sides at the limit but 2^30 pixels, so it tests the area limit by
    // itself, and its negative height must be reported as 32768. The third needs 2^28 pixels of 4
    // bytes, which is 1073741824 bytes.
    const Huge cases[] = {
        {100000, 100000, "image of 100000 x 100000 pixels exceeds the limit of 32768 x 32768 and 268435456 pixels"},
        {32768, -32768, "image of 32768 x 32768 pixels exceeds the limit"},
        {16384, 16384, "truncated pixel data (1073741824 bytes needed, 4 present)"},
    };
    for (const auto& h : cases) {
        SCOPED_TRACE(h.reason);
        // A real 1 x 1 file with 4 pixel bytes; only its width and height are then patched, which
        // is why the last message says 4 present.
        Bytes file = BuildBmp({.width = 1, .height = 1, .bitCount = 32, .rows = {{0, 0, 0, 0}}});
        file = Patched(Patched(file, 18, std::uint32_t(h.width)), 22, std::uint32_t(h.height));
        try {
            DecodeBmp(file.data(), file.size());
            ADD_FAILURE() << "decoded";
        } catch (const vcl::EInvalidGraphic& e) {
            EXPECT_NE(e.Message().find(h.reason), std::string::npos) << e.Message();
        }
    }
}

// A 7 x 3 picture with distinct colours; 7 pixels make rows that need padding at 24 bits.
std::vector<Pixel> TestPicture(int w, int h) {
    std::vector<Pixel> p;
    // Rows run from the top, as the codec expects. Red and green are not masked, so they fit their
    // bytes only up to w = 8 and h = 3; a larger picture would spill into the neighbouring
    // channel.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.push_back(Pixel(x * 36) << 16 | Pixel(y * 100 + 20) << 8 | Pixel((x * 7 + y * 50) & 0xFF));
    return p;
}

// Describes a picture for EncodeBmp. Compression and masks keep their defaults, so a bitfields
// format has to set them afterwards.
DibFormat Format(int w, int h, int bits, std::vector<Pixel> table = {}) {
    DibFormat f;
    f.width = w;
    f.height = h;
    f.bitCount = bits;
    f.colorTable = std::move(table);
    f.xPelsPerMeter = f.yPelsPerMeter = PelsPerMeterFromPpi(96);
    return f;
}

std::uint32_t U32(const Bytes& b, std::size_t at) {
    // The top byte is widened before the shift, because a value of 128 or more shifted by 24 would
    // not fit a signed int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

TEST(BmpEncode, WritesBottomUpPaddedRgbAndReadsBack) {
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        const int w = 7, h = 3;
        std::vector<Pixel> pixels = TestPicture(w, h);
        pixels[0] |= 0xFF000000;  // a stray top byte must not reach the file
        Bytes file = EncodeBmp(Format(w, h, bits), pixels.data());

        // Seven pixels take 21 bytes at 24 bits, padded to 24, and exactly 28 at 32 bits.
        const std::size_t rowBytes = bits == 24 ? 24 : 28;
        // An assertion that stops the test, since the checks below index into the file by this
        // size.
        ASSERT_EQ(file.size(), 54 + rowBytes * h);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(U32(file, 2), file.size());
        EXPECT_EQ(U32(file, 10), 54u);
        EXPECT_EQ(U32(file, 14), 40u);
        EXPECT_EQ(std::int32_t(U32(file, 22)), h);  // positive: bottom-up
        EXPECT_EQ(file[28], bits);
        EXPECT_EQ(U32(file, 30), 0u);  // BI_RGB
        EXPECT_EQ(U32(file, 34), rowBytes * h);
        EXPECT_EQ(U32(file, 38), 3780u);  // 96 ppi
        EXPECT_EQ(U32(file, 42), 3780u);
        // The first stored row is the bottom one, the last stored row the top one.
        const std::size_t bytesPerPixel = bits / 8, top = 54 + rowBytes * (h - 1);
        // Compares the blue byte of the second pixel in a row. It is 107 in the bottom row and 7
        // in the top one, so a file written upside down fails.
        EXPECT_EQ(file[54 + bytesPerPixel], pixels[(h - 1) * w + 1] & 0xFF);
        EXPECT_EQ(file[top + bytesPerPixel], pixels[1] & 0xFF);
        // At 32 bits this is the fourth byte of pixels[0], which was handed in as 0xFF; at 24 bits
        // it is the first padding byte after the 21 bytes of colour.
        EXPECT_EQ(file[bits == 32 ? top + 3 : 54 + 21], 0) << (bits == 32 ? "fourth byte" : "padding");

        BmpImage back = DecodeBmp(file.data(), file.size());
        EXPECT_EQ(back.format.bitCount, bits);
        EXPECT_EQ(back.format.xPelsPerMeter, 3780);
        pixels[0] &= 0x00FFFFFF;
        EXPECT_EQ(back.pixels, pixels);
    }
}

TEST(BmpEncode, PalettedAndSixteenBitDepthsRoundTrip) {
    const std::vector<Pixel> table = {0x000000, 0x800000, 0x008000, 0xFFFFFF};
    // Exact table colours come back as they are; 0x7F0101 is nearest to 0x800000.
    std::vector<Pixel> pixels = {0xFFFFFF, 0x008000, 0x7F0101, 0x000000, 0x800000};
    for (int bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        // One bit can index two entries, so that depth gets a black and white table of its own.
        std::vector<Pixel> t = bits == 1 ? std::vector<Pixel>{0x000000, 0xFFFFFF} : table;
        Bytes file = EncodeBmp(Format(5, 1, bits, t), pixels.data());
        BmpImage back = DecodeBmp(file.data(), file.size());
        EXPECT_EQ(back.format.colorTable, t);
        // With black and white alone, 0x800000 and 0x008000 are nearer to black: one channel is
        // off by 128, while white is off by 255 in two channels and 127 in the third.
        const std::vector<Pixel> expected =
            bits == 1 ? std::vector<Pixel>{0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000}
                      : std::vector<Pixel>{0xFFFFFF, 0x008000, 0x800000, 0x000000, 0x800000};
        EXPECT_EQ(back.pixels, expected);
    }
    DibFormat f565 = Format(3, 1, 16);
    f565.compression = kBiBitfields;
    f565.redMask = 0xF800, f565.greenMask = 0x07E0, f565.blueMask = 0x001F;
    // Each channel is either 0 or full, so narrowing to 5 or 6 bits and widening again loses
    // nothing and the comparison can be exact.
    std::vector<Pixel> exact = {0xFF0000, 0x00FF00, 0x0000FF};
    Bytes file = EncodeBmp(f565, exact.data());
    EXPECT_EQ(U32(file, 30), 3u);
    // The masks start right after the 14-byte file header and the 40-byte info header.
    EXPECT_EQ(U32(file, 54), 0xF800u);
    EXPECT_EQ(DecodeBmp(file.data(), file.size()).pixels, exact);
}

TEST(BmpEncode, SavedFilesDecodeToTheSamePixelsWithPillowAndImageMagick) {
    bmptest::TempDir dir;
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        const int w = 7, h = 3;
        std::vector<Pixel> pixels = TestPicture(w, h);
        Bytes file = EncodeBmp(Format(w, h, bits), pixels.data());
        std::string path = dir.File("picture" + std::to_string(bits) + ".bmp");
        bmptest::WriteBytes(path, file);

        // The mode must be RGB at 32 bits as well: the unused fourth byte must not be taken for
        // alpha.
        EXPECT_EQ(bmptest::PillowPixels(path), "7 3 RGB\n" + bmptest::AsText(pixels));
        EXPECT_EQ(bmptest::ImageMagickPixels(path), bmptest::AsText(pixels));
        EXPECT_NE(bmptest::RunCommand("identify '" + path + "'").find(" 7x3 "), std::string::npos);
    }
}

}  // namespace

namespace {

// The fuzz seeds (made by make_bmp_seeds.py) cover every layout the decoder reads; each must decode
// to the colours ImageMagick sees. ImageMagick widens a 4-bit channel by shifting (0xF -> 0xF0)
// where the decoder scales to full range (0xF -> 0xFF), so that seed is compared by hand above.
TEST(BmpDecode, SeedFilesDecodeAsImageMagickDecodesThem) {
    // The macro has to be a string literal, as it is joined to the path at compile time.
    const std::string folder = LUMIVANE_SOURCE_DIR "/fuzz/seeds/bmpread";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        Bytes file = bmptest::ReadBytes(entry.path().string());
        BmpImage image = DecodeBmp(file.data(), file.size());
        // Counted before the skip below, so the 4444 seed still has to decode without an exception
        // even though its colours are not compared.
        ++seen;
        if (name == "16bit-v4-4444.bmp") continue;
        EXPECT_EQ(bmptest::AsText(image.pixels), bmptest::ImageMagickPixels(entry.path().string()));
    }
    // Without a minimum, an empty folder would pass with nothing checked. It is a lower bound, so
    // seeds can be added freely.
    EXPECT_GE(seen, 10);
}

}  // namespace
