// How a bitmap's rows are kept and moved without converting them: a fill that is written only when
// the rows are first used, a whole-bitmap copy that lands in the bitmap's own rows, GetDIBits of
// the bitmap's own layout, and SaveToFile writing the rows straight to the file. Each must give
// the bytes that converting pixel by pixel gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "temp_dir.hpp"
#include "vcl/Graphics.hpp"
#include "win32/gdi_bitmap.hpp"
#include "win32/memory_dc.hpp"

using namespace vcl;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The stored rows of a bitmap, as the pointer GetObjectA hands out shows them.
Bytes StoredBytes(HBITMAP h) {
    BITMAP bm{};
    if (GetObjectA(h, sizeof bm, &bm) != int(sizeof bm) || !bm.bmBits) return {};
    const auto* p = static_cast<const std::uint8_t*>(bm.bmBits);
    return Bytes(p, p + std::size_t(bm.bmWidthBytes) * std::size_t(bm.bmHeight));
}

std::uint32_t PixelOf(HDC dc, int x, int y) {
    std::uint32_t p = 0xDEADBEEF;
    win32::LookupDC(dc)->ReadPixels(x, y, 1, 1, &p, 4);
    return p;
}

// A distinct colour for every position.
std::uint32_t ColourAt(int x, int y) {
    return std::uint32_t(x * 40 + 7) << 16 | std::uint32_t(y * 40 + 9) << 8 | std::uint32_t(x + y * 16 + 3);
}

graphics::DibFormat Format(int w, int h, int bits, bool topDown = false) {
    graphics::DibFormat f;
    f.width = w;
    f.height = h;
    f.bitCount = bits;
    f.topDown = topDown;
    graphics::SetDefaultMasks(f);
    return f;
}

// A 32-bit top-down DIB section whose pixels are ColourAt with 0xAB in every fourth byte, selected
// into a memory DC of its own.
struct SourceDC {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    SourceDC(int w, int h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* words = static_cast<std::uint32_t*>(bits);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) words[y * w + x] = 0xAB000000u | ColourAt(x, y);
        SelectObject(dc, bitmap);
    }
    ~SourceDC() {
        DeleteDC(dc);
        win32::DeleteBitmap(bitmap);
    }
};

// A new bitmap keeps its fill as one row until the rows are used; whoever gets the pointer to the
// rows sees them filled, padding and the unused bits of a byte zero.
TEST(BitmapStorage, TheFillIsInTheBytesWhenTheyAreHandedOut) {
    struct Case {
        TPixelFormat format;
        Bytes row;  // one stored row of a white 3-pixel-wide bitmap
    };
    const Case cases[] = {
        {pfDevice, {0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0}},
        {pf24bit, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}},
        {pf1bit, {0xE0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        TBitmap b;
        b.SetPixelFormat(c.format);
        b.SetWidth(3);
        b.SetHeight(2);
        Bytes both = c.row;
        both.insert(both.end(), c.row.begin(), c.row.end());
        EXPECT_EQ(StoredBytes(b.Handle()), both);
    }

    // Once the pointer is out, a fill is written at once.
    HBITMAP h = win32::NewBitmap(Format(2, 1, 32));
    win32::GdiBitmap& bitmap = *win32::LookupBitmap(h);
    const std::uint8_t* bits = bitmap.Bits();
    bitmap.Fill(0x123456);
    EXPECT_EQ(Bytes(bits, bits + 8), (Bytes{0x56, 0x34, 0x12, 0, 0x56, 0x34, 0x12, 0}));
    win32::DeleteBitmap(h);
}

TEST(BitmapStorage, WritingPartOfAFilledBitmapKeepsTheFillAroundIt) {
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        HBITMAP h = win32::NewBitmap(Format(3, 2, bits));
        win32::GdiBitmap& bitmap = *win32::LookupBitmap(h);
        bitmap.Fill(0xFFFFFF);
        const std::uint32_t red = 0xFF0000;
        bitmap.WritePixels(1, 0, 1, 1, &red, 4);
        std::uint32_t shown[6];
        bitmap.ReadPixels(0, 0, 3, 2, shown, 12);
        EXPECT_EQ(std::vector<std::uint32_t>(shown, shown + 6),
                  (std::vector<std::uint32_t>{0xFFFFFF, red, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));

        // All of it: nothing of the fill is left, padding included.
        bitmap.Fill(0xFFFFFF);
        const std::uint32_t blue[6] = {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF};
        bitmap.WritePixels(0, 0, 3, 2, blue, 12);
        const Bytes row = bits == 32 ? Bytes{0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0}
                                     : Bytes{0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0};
        Bytes both = row;
        both.insert(both.end(), row.begin(), row.end());
        EXPECT_EQ(StoredBytes(h), both);
        win32::DeleteBitmap(h);
    }

    // The same on memory that held other bytes: the block of a freed bitmap of the same size,
    // which the next one reuses. 1023 pixels of 24 bits leave 3 bytes of padding in every row.
    const graphics::DibFormat large = Format(1023, 342, 24);
    HBITMAP used = win32::NewBitmap(large);
    std::memset(win32::LookupBitmap(used)->Bits(), 0xCD, graphics::DibImageBytes(large));
    win32::DeleteBitmap(used);
    HBITMAP h = win32::NewBitmap(large);
    win32::GdiBitmap& bitmap = *win32::LookupBitmap(h);
    bitmap.Fill(0xFFFFFF);
    const std::vector<std::uint32_t> blue(std::size_t(1023) * 342, 0x0000FF);
    bitmap.WritePixels(0, 0, 1023, 342, blue.data(), 1023 * 4);
    const Bytes stored = StoredBytes(h);
    for (std::size_t row = 0; row < 342; ++row)
        ASSERT_EQ(Bytes(stored.begin() + row * 3072 + 3069, stored.begin() + (row + 1) * 3072), Bytes(3, 0)) << row;
    win32::DeleteBitmap(h);
}

// BitBlt of a whole bitmap from another DC reads into the bitmap's own rows and puts them in
// its row order: the result is what a pixel-by-pixel copy gives, for both row orders and for an
// odd number of rows (the middle one stays in place).
TEST(BitmapStorage, AWholeBitmapCopyIsThePixelsInTheBitmapsRowOrder) {
    for (int h : {3, 4})
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << h << " rows, " << (topDown ? "top-down" : "bottom-up"));
            const int w = 5;
            SourceDC source(w, h);
            HBITMAP target = win32::NewBitmap(Format(w, h, 32, topDown));
            HDC dc = CreateCompatibleDC(nullptr);
            SelectObject(dc, target);
            ASSERT_TRUE(BitBlt(dc, 0, 0, w, h, source.dc, 0, 0, SRCCOPY));
            const Bytes stored = StoredBytes(target);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    EXPECT_EQ(PixelOf(dc, x, y), ColourAt(x, y)) << x << "," << y;
                    std::uint32_t word;
                    std::memcpy(&word, stored.data() + 4 * std::size_t((topDown ? y : h - 1 - y) * w + x), 4);
                    EXPECT_EQ(word, ColourAt(x, y)) << "stored at " << x << "," << y;
                }
            DeleteDC(dc);
            win32::DeleteBitmap(target);
        }

    // From an offset in the source, and onto part of the bitmap.
    SourceDC source(6, 6);
    TBitmap b;
    b.SetWidth(4);
    b.SetHeight(3);
    ASSERT_TRUE(BitBlt(b.Canvas()->Handle(), 0, 0, 4, 3, source.dc, 2, 1, SRCCOPY));
    EXPECT_EQ(PixelOf(b.Canvas()->Handle(), 0, 0), ColourAt(2, 1));
    EXPECT_EQ(PixelOf(b.Canvas()->Handle(), 3, 2), ColourAt(5, 3));
    ASSERT_TRUE(BitBlt(b.Canvas()->Handle(), 1, 1, 2, 1, nullptr, 0, 0, BLACKNESS));
    EXPECT_EQ(PixelOf(b.Canvas()->Handle(), 1, 1), 0u);
    EXPECT_EQ(PixelOf(b.Canvas()->Handle(), 0, 1), ColourAt(2, 2));
    ASSERT_TRUE(BitBlt(b.Canvas()->Handle(), 0, 0, 4, 3, nullptr, 0, 0, WHITENESS));
    EXPECT_EQ(PixelOf(b.Canvas()->Handle(), 3, 2), 0xFFFFFFu);
}

// A read that fails, even after writing into the rows, leaves a new bitmap as it was.
TEST(BitmapStorage, AFailedWholeBitmapReadKeepsTheFill) {
    TBitmap b;
    b.SetWidth(4);
    b.SetHeight(3);
    HDC screen = GetDC(nullptr);  // a DC with nothing to read
    EXPECT_FALSE(BitBlt(b.Canvas()->Handle(), 0, 0, 4, 3, screen, 0, 0, SRCCOPY));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(b.Canvas()->GetPixel(2, 1), clWhite);

    HBITMAP h = win32::NewBitmap(Format(4, 3, 32));
    win32::GdiBitmap& bitmap = *win32::LookupBitmap(h);
    bitmap.Fill(0x00FF00);
    EXPECT_FALSE(bitmap.ReplacePixels([](graphics::Pixel* out, int strideBytes) {
        for (int i = 0; i < 3 * strideBytes / 4; ++i) out[i] = 0x123456;
        return false;
    }));
    std::uint32_t shown[12];
    bitmap.ReadPixels(0, 0, 4, 3, shown, 16);
    for (std::uint32_t p : shown) EXPECT_EQ(p, 0x00FF00u);
    win32::DeleteBitmap(h);
}

// GetDIBits in the bitmap's own layout copies the rows: a 32-bit pixel's fourth byte and a 24-bit
// row's padding come out zero, as converting them writes them, in the requested row order.
TEST(BitmapStorage, GetDIBitsOfTheOwnLayoutGivesWhatConvertingGives) {
    const int w = 3, h = 2;
    for (int bits : {24, 32})
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << bits << (topDown ? " top-down" : " bottom-up"));
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = w;
            info.bmiHeader.biHeight = h;  // bottom-up storage
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = WORD(bits);
            info.bmiHeader.biCompression = BI_RGB;
            void* stored = nullptr;
            HBITMAP bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &stored, nullptr, 0);
            ASSERT_TRUE(bmp);
            const std::size_t rowBytes = 12, pixelBytes = std::size_t(bits / 8);  // 3 x 4, or 3 x 3 and padding
            auto* s = static_cast<std::uint8_t*>(stored);
            std::memset(s, 0xCD, rowBytes * h);  // fourth bytes and padding: not zero
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    std::uint8_t* p = s + rowBytes * std::size_t(h - 1 - y) + pixelBytes * std::size_t(x);
                    const std::uint32_t c = ColourAt(x, y);
                    p[0] = std::uint8_t(c), p[1] = std::uint8_t(c >> 8), p[2] = std::uint8_t(c >> 16);
                }

            BITMAPINFO request = info;
            request.bmiHeader.biHeight = topDown ? -h : h;
            Bytes out(rowBytes * h, 0x77);
            ASSERT_EQ(GetDIBits(nullptr, bmp, 0, h, out.data(), &request, DIB_RGB_COLORS), h);
            Bytes want(rowBytes * h, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    std::uint8_t* p =
                        want.data() + rowBytes * std::size_t(topDown ? y : h - 1 - y) + pixelBytes * std::size_t(x);
                    const std::uint32_t c = ColourAt(x, y);
                    p[0] = std::uint8_t(c), p[1] = std::uint8_t(c >> 8), p[2] = std::uint8_t(c >> 16);
                }
            EXPECT_EQ(out, want);
            win32::DeleteBitmap(bmp);
        }
}

// A bitmap that saves to a file writes the bytes it writes to a stream.
TEST(BitmapStorage, SaveToFileWritesWhatSaveToStreamWrites) {
    bmptest::TempDir dir;
    for (TPixelFormat format : {pfDevice, pf24bit, pf16bit, pf8bit, pf1bit}) {
        SCOPED_TRACE(format);
        TBitmap b;
        b.SetPixelFormat(format);
        b.SetWidth(5);
        b.SetHeight(3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) b.Canvas()->SetPixel(x, y, TColor(ColourAt(x, y)));
        TMemoryStream stream;
        b.SaveToStream(stream);
        const std::string path = dir.File("f" + std::to_string(format) + ".bmp");
        b.SaveToFile(path);
        const Bytes file = bmptest::ReadBytes(path);
        EXPECT_EQ(std::string(file.begin(), file.end()), stream.Bytes());
    }

    // A descendant with its own stream saves that stream.
    struct Stamped : TBitmap {
        void SaveToStream(TStream& Stream) override {
            Stream.WriteBuffer("stamp", 5);
            TBitmap::SaveToStream(Stream);
        }
    } stamped;
    stamped.SetWidth(2);
    stamped.SetHeight(2);
    stamped.SaveToFile(dir.File("stamped.bmp"));
    const Bytes file = bmptest::ReadBytes(dir.File("stamped.bmp"));
    EXPECT_EQ(std::string(file.begin(), file.begin() + 7), "stampBM");
}

}  // namespace
