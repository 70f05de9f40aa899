// The page renderer embeds exactly the pixels of the source rectangle, whatever the DIB's depth,
// row order and alignment, and does not read the DIB once DrawImage has returned.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "print/pdf_document.hpp"
#include "print_test_support.hpp"

using namespace printtest;

namespace {

std::uint32_t ColourAt(int x, int y) {
    return std::uint32_t(x * 13 + 5) << 16 | std::uint32_t(y * 21 + 3) << 8 | std::uint32_t(x * 7 + y * 11);
}

// A DIB of ColourAt, its fourth bytes and padding set to 0xCD, `offset` bytes into its buffer.
struct Dib {
    int width, height, bitCount;
    bool topDown;
    std::size_t offset;
    std::vector<std::uint8_t> buffer;
    Dib(int w, int h, int bits, bool topDown, std::size_t offset)
        : width(w), height(h), bitCount(bits), topDown(topDown), offset(offset),
          buffer(offset + Stride() * std::size_t(h), 0xCD) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = buffer.data() + offset + Stride() * std::size_t(topDown ? y : h - 1 - y) +
                                  std::size_t(x) * std::size_t(bits / 8);
                const std::uint32_t c = ColourAt(x, y);
                p[0] = std::uint8_t(c), p[1] = std::uint8_t(c >> 8), p[2] = std::uint8_t(c >> 16);
            }
    }
    std::size_t Stride() const { return (std::size_t(width) * std::size_t(bitCount) + 31) / 32 * 4; }
    vcl::graphics::DibFormat Format() const {
        vcl::graphics::DibFormat f;
        f.width = width, f.height = height, f.topDown = topDown, f.bitCount = bitCount;
        vcl::graphics::SetDefaultMasks(f);
        return f;
    }
    const std::uint8_t* Bits() const { return buffer.data() + offset; }
};

TEST(PdfImage, EmbedsTheSourceRectanglesPixelsForEveryLayout) {
    struct Case {
        int bits;
        bool topDown;
        std::size_t offset;  // 1: rows that are not 4-byte aligned in memory
    };
    const Case cases[] = {{24, false, 0}, {24, true, 0}, {32, false, 0}, {32, true, 0}, {32, false, 1}};
    const int sx = 3, sy = 2, sw = 9, sh = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << (c.topDown ? " top-down" : " bottom-up") << " offset " << c.offset);
        Dib dib(16, 11, c.bits, c.topDown, c.offset);
        std::string bytes;
        {
            vcl::print::PdfDocument doc(vcl::print::PageGeometry::Borderless(72, 72, 100, 100), "image",
                                        [&bytes](const unsigned char* data, std::size_t size) {
                                            bytes.append(reinterpret_cast<const char*>(data), size);
                                            return true;
                                        });
            ASSERT_TRUE(doc.DrawImage(dib.Format(), dib.Bits(), sx, sy, sw, sh, 10, 10, sw * 4, sh * 4));
            std::fill(dib.buffer.begin(), dib.buffer.end(), 0x00);  // the page must hold its own copy
            std::string reason;
            ASSERT_TRUE(doc.Finish(reason)) << reason;
        }
        TempDir work;
        const std::string pdf = work.File("page.pdf");
        std::ofstream(pdf, std::ios::binary) << bytes;
        const std::vector<StoredImage> images = ListImages(pdf);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].interpolate, "no");

        const Extracted image = ExtractedImage(pdf, work);
        ASSERT_EQ(image.width, sw);
        ASSERT_EQ(image.height, sh);
        std::string want;
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x) {
                const std::uint32_t colour = ColourAt(sx + x, sy + y);
                want += char(colour >> 16), want += char(colour >> 8), want += char(colour);
            }
        EXPECT_TRUE(image.rgb == want) << "the embedded pixels differ";
    }
}

// Pictures kept by one document are copies of their own: a second picture drawn from the same,
// since changed, DIB leaves the first as it was.
TEST(PdfImage, EachPictureOfADocumentKeepsItsOwnPixels) {
    Dib dib(16, 11, 32, false, 0);
    std::string bytes;
    {
        vcl::print::PdfDocument doc(vcl::print::PageGeometry::Borderless(72, 72, 100, 100), "two",
                                    [&bytes](const unsigned char* data, std::size_t size) {
                                        bytes.append(reinterpret_cast<const char*>(data), size);
                                        return true;
                                    });
        ASSERT_TRUE(doc.DrawImage(dib.Format(), dib.Bits(), 0, 0, 16, 11, 0, 0, 16, 11));
        std::fill(dib.buffer.begin(), dib.buffer.end(), 0x40);  // every colour byte 0x40
        ASSERT_TRUE(doc.DrawImage(dib.Format(), dib.Bits(), 0, 0, 16, 11, 20, 20, 16, 11));
        std::fill(dib.buffer.begin(), dib.buffer.end(), 0x00);
        std::string reason;
        ASSERT_TRUE(doc.Finish(reason)) << reason;
    }
    TempDir work;
    const std::string pdf = work.File("page.pdf");
    std::ofstream(pdf, std::ios::binary) << bytes;
    ASSERT_EQ(ListImages(pdf).size(), 2u);
    const Extracted first = ExtractedImage(pdf, work, 0), second = ExtractedImage(pdf, work, 1);
    ASSERT_EQ(first.rgb.size(), 16u * 11u * 3u);
    const std::uint32_t topLeft = ColourAt(0, 0);
    EXPECT_EQ(first.rgb.substr(0, 3), std::string({char(topLeft >> 16), char(topLeft >> 8), char(topLeft)}));
    EXPECT_EQ(second.rgb, std::string(16u * 11u * 3u, char(0x40)));
}

// cairo formats its output a few bytes at a time; the writer gets it in pieces of kWriteSize (but
// the last), so that a sink which makes each piece a system call makes few. After a failed piece
// the writer hears nothing more, and the document fails with a reason.
TEST(PdfOutput, TheWriterGetsFewLargePiecesAndNothingAfterAFailure) {
    Dib dib(256, 256, 32, false, 0);
    std::uint32_t noise = 2463534242u;  // xorshift: pixels that do not compress
    for (std::uint8_t& byte : dib.buffer) {
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        byte = std::uint8_t(noise);
    }
    auto draw = [&](vcl::print::PdfDocument& doc) {
        for (int page = 0; page < 3; ++page) {
            if (page > 0) doc.NewPage();
            ASSERT_TRUE(doc.DrawImage(dib.Format(), dib.Bits(), 0, 0, 256, 256, 0, 0, 256, 256));
            doc.FillRect(300, 10, 20, 20, 0x102030);
        }
    };
    std::vector<std::size_t> pieces;
    std::string bytes;
    {
        vcl::print::PdfDocument doc(vcl::print::PageGeometry::Borderless(72, 72, 600, 600), "pieces",
                                    [&](const unsigned char* data, std::size_t size) {
                                        pieces.push_back(size);
                                        bytes.append(reinterpret_cast<const char*>(data), size);
                                        return true;
                                    });
        draw(doc);
        std::string reason;
        ASSERT_TRUE(doc.Finish(reason)) << reason;
    }
    ASSERT_GT(bytes.size(), 3 * vcl::print::PdfDocument::kWriteSize) << "a document of several pieces";
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) EXPECT_GE(pieces[i], vcl::print::PdfDocument::kWriteSize) << i;
    TempDir work;
    const std::string pdf = work.File("pieces.pdf");
    std::ofstream(pdf, std::ios::binary) << bytes;
    EXPECT_EQ(ReadPdfInfo(pdf).pages, 3);
    EXPECT_EQ(ListImages(pdf).size(), 3u);

    int calls = 0;
    vcl::print::PdfDocument failing(vcl::print::PageGeometry::Borderless(72, 72, 600, 600), "fails",
                                    [&](const unsigned char*, std::size_t) { return ++calls > 1 ? true : false; });
    draw(failing);
    std::string reason;
    EXPECT_FALSE(failing.Finish(reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(calls, 1);
}

}  // namespace
