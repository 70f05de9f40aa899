// The Win32 bitmap calls: memory DCs and selection, DIB sections, GetDIBits / SetDIBits,
// StretchDIBits onto a memory DC, and GetDIBSizes / GetDIB layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "vcl/Graphics.hpp"
#include "win32/gdi_bitmap.hpp"
#include "win32/memory_dc.hpp"

using namespace vcl;

namespace {

// A BITMAPINFO with room for masks or a 256-entry colour table.
struct Info {
    BITMAPINFOHEADER header{};
    std::uint32_t extra[256]{};
    Info(int w, int h, int bits, DWORD compression = BI_RGB) {
        header.biSize = sizeof header;
        header.biWidth = w;
        header.biHeight = h;
        header.biPlanes = 1;
        header.biBitCount = WORD(bits);
        header.biCompression = compression;
    }
    BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

std::uint32_t PixelAt(HDC dc, int x, int y) {
    std::uint32_t p = 0xDEADBEEF;
    win32::LookupDC(dc)->ReadPixels(x, y, 1, 1, &p, 4);
    return p;
}

TEST(MemoryDC, SelectionFollowsWin32Rules) {
    const int bitmaps = win32::LiveBitmapCount(), dcs = win32::LiveMemoryDCCount();
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(a, 4, 4);
    ASSERT_TRUE(a && b && bmp);
    EXPECT_EQ(win32::LiveMemoryDCCount(), dcs + 2);

    HGDIOBJ stock = SelectObject(a, bmp);
    EXPECT_NE(stock, nullptr) << "the first selection gives back the stock bitmap";
    EXPECT_EQ(SelectObject(b, bmp), nullptr) << "a bitmap lives in one DC at a time";
    EXPECT_FALSE(win32::DeleteBitmap(bmp)) << "a selected bitmap is not freed";
    EXPECT_EQ(SelectObject(a, stock), bmp);
    EXPECT_NE(SelectObject(b, bmp), nullptr);

    // A compatible bitmap of a memory DC takes the format of the bitmap it holds.
    DIBSECTION ds{};
    HBITMAP again = CreateCompatibleBitmap(b, 2, 2);
    ASSERT_EQ(GetObjectA(again, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
    EXPECT_EQ(ds.dsBmih.biWidth, 2);

    EXPECT_TRUE(DeleteDC(b));  // releases bmp
    EXPECT_TRUE(win32::DeleteBitmap(bmp));
    EXPECT_TRUE(win32::DeleteBitmap(again));
    EXPECT_TRUE(DeleteDC(a));
    EXPECT_FALSE(DeleteDC(a)) << "a dead handle is refused";
    EXPECT_EQ(SelectObject(a, stock), nullptr);
    EXPECT_EQ(win32::LiveBitmapCount(), bitmaps);
    EXPECT_EQ(win32::LiveMemoryDCCount(), dcs);
}

TEST(MemoryDC, DibSectionBitsAreThePixelsTheDCShows) {
    Info info(2, -2, 24);  // top-down
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(bmp && bits);
    auto* b = static_cast<std::uint8_t*>(bits);
    b[0] = 0x11, b[1] = 0x22, b[2] = 0x33;      // (0, 0)
    b[8 + 3] = 0x44, b[8 + 4] = 0x55, b[8 + 5] = 0x66;  // (1, 1): rows are 8 bytes
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bmp);
    EXPECT_EQ(PixelAt(dc, 0, 0), 0x332211u);
    EXPECT_EQ(PixelAt(dc, 1, 1), 0x665544u);
    EXPECT_EQ(PixelAt(dc, 5, 5), 0u) << "outside reads black";
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(bmp, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidthBytes, 8);
    EXPECT_EQ(bm.bmBits, bits);
    DeleteDC(dc);
    win32::DeleteBitmap(bmp);
    EXPECT_EQ(CreateDIBSection(nullptr, Info(0, 1, 32).get(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
}

// SetDIBits / GetDIBits count scan lines from the bottom of a bottom-up DIB; a range of lines
// moves only those rows, converted between depths.
TEST(MemoryDC, SetAndGetDIBitsMoveScanLinesBetweenDepths) {
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, 2, 3);  // 32 bits
    Info in(2, 3, 24);
    const std::uint8_t lines[] = {1, 2, 3, 4, 5, 6, 0, 0,  // line 1: the middle row
                                  7, 8, 9, 10, 11, 12, 0, 0};  // line 2: the top row
    EXPECT_EQ(SetDIBits(nullptr, bmp, 1, 2, lines, in.get(), DIB_RGB_COLORS), 2);

    Info out(2, -3, 32);  // read back top-down
    std::uint32_t pixels[6] = {};
    ASSERT_EQ(GetDIBits(nullptr, bmp, 0, 3, pixels, out.get(), DIB_RGB_COLORS), 3);
    EXPECT_EQ(pixels[0], 0x090807u);
    EXPECT_EQ(pixels[1], 0x0C0B0Au);
    EXPECT_EQ(pixels[2], 0x030201u);
    EXPECT_EQ(pixels[4], 0u) << "the bottom row was not touched";

    Info query(0, 0, 0);
    ASSERT_NE(GetDIBits(nullptr, bmp, 0, 0, nullptr, query.get(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(query.header.biWidth, 2);
    EXPECT_EQ(query.header.biHeight, 3);
    EXPECT_EQ(query.header.biBitCount, 32);
    EXPECT_EQ(query.header.biSizeImage, 24u);
    win32::DeleteBitmap(bmp);
}

// The source rectangle of a bottom-up DIB is measured from its lower-left corner.
TEST(MemoryDC, StretchDIBitsScalesAndMeasuresBottomUpSourcesFromBelow) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, 4, 4);
    SelectObject(dc, bmp);
    Info info(2, 2, 32);  // bottom-up: the first row in memory is the bottom one
    const std::uint32_t bits[] = {0x0000FF, 0x00FF00,   // bottom
                                  0xFF0000, 0xFFFFFF};  // top
    // ySrc 0, height 1: the bottom row, stretched over a 4 x 2 area.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 2, 0, 0, 2, 1, bits, info.get(), DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(PixelAt(dc, 0, 0), 0x0000FFu);
    EXPECT_EQ(PixelAt(dc, 1, 1), 0x0000FFu);
    EXPECT_EQ(PixelAt(dc, 3, 1), 0x00FF00u);
    EXPECT_EQ(PixelAt(dc, 0, 2), 0u) << "outside the destination";
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 1, 1, bits, info.get(), DIB_RGB_COLORS, SRCPAINT), 0);
    DeleteDC(dc);
    win32::DeleteBitmap(bmp);
}

// GetDIB lays a bitmap out as a packed DIB in its own format: header, colour table or masks,
// then bottom-up rows padded to 4 bytes, in exactly the sizes GetDIBSizes reports.
TEST(GetDIB, LayoutPerPixelFormat) {
    struct Case {
        TPixelFormat format;
        int bits;
        DWORD compression;
        unsigned headerSize, imageSize;
    };
    const Case cases[] = {
        {pfDevice, 32, BI_RGB, 40, 3 * 4 * 2},
        {pf32bit, 32, BI_RGB, 40, 3 * 4 * 2},
        {pf24bit, 24, BI_RGB, 40, 12 * 2},
        {pf16bit, 16, BI_BITFIELDS, 40 + 12, 8 * 2},
        {pf15bit, 16, BI_RGB, 40, 8 * 2},
        {pf8bit, 8, BI_RGB, 40 + 256 * 4, 4 * 2},
        {pf4bit, 4, BI_RGB, 40 + 16 * 4, 4 * 2},
        {pf1bit, 1, BI_RGB, 40 + 2 * 4, 4 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        TBitmap b;
        b.SetPixelFormat(c.format);
        b.SetSize(3, 2);
        b.Canvas()->SetPixel(0, 1, clBlack);  // bottom-left: the first pixel of the first row
        unsigned headerSize = 0, imageSize = 0;
        GetDIBSizes(b.Handle(), headerSize, imageSize);
        EXPECT_EQ(headerSize, c.headerSize);
        EXPECT_EQ(imageSize, c.imageSize);
        std::vector<std::uint8_t> info(headerSize + 16, 0xAB), bits(imageSize + 16, 0xAB);
        ASSERT_TRUE(GetDIB(b.Handle(), nullptr, info.data(), bits.data()));
        BITMAPINFOHEADER h;
        std::memcpy(&h, info.data(), sizeof h);
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, 3);
        EXPECT_EQ(h.biHeight, 2);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, c.bits);
        EXPECT_EQ(h.biCompression, c.compression);
        EXPECT_EQ(h.biSizeImage, c.imageSize);
        EXPECT_EQ(info[headerSize], 0xAB) << "nothing written past the header";
        EXPECT_EQ(bits[imageSize], 0xAB) << "nothing written past the pixels";
        // Bottom row first: its first pixel is black (all bits clear), the top row's white.
        const int firstPixel = c.bits >= 16 ? bits[0] | bits[1] : bits[0] >> (8 - c.bits);
        EXPECT_EQ(firstPixel, 0);
        EXPECT_NE(bits[imageSize / 2], 0);
    }
    unsigned headerSize = 0, imageSize = 0;
    EXPECT_THROW(GetDIBSizes(nullptr, headerSize, imageSize), EInvalidGraphic);
    std::uint8_t scratch[64];
    EXPECT_FALSE(GetDIB(nullptr, nullptr, scratch, scratch));
}

}  // namespace
