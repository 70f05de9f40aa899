// TBitmap and the canvas that draws on it: sizes, pixel formats, pixels, copies, files, and the
// handles they hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bmp_builder.hpp"
#include "external_decoders.hpp"
#include "temp_dir.hpp"
#include "vcl/Graphics.hpp"
#include "win32/gdi_bitmap.hpp"
#include "win32/memory_dc.hpp"

using namespace vcl;

namespace {

// Bitmaps and memory DCs alive now, to compare with a baseline.
struct LiveCounts {
    // The initialisers take the counts when the object is constructed, so declaring one before a
    // scope and constructing another after it measures what that scope left behind.
    int bitmaps = win32::LiveBitmapCount();
    int memoryDCs = win32::LiveMemoryDCCount();
    bool operator==(const LiveCounts&) const = default;
};

// The format is set while the bitmap is still empty, so there are no pixels to convert.
std::unique_ptr<TBitmap> NewBitmap(int w, int h, TPixelFormat format = pfDevice) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(format);
    b->SetWidth(w);
    b->SetHeight(h);
    return b;
}

// A failed query gives -1, which matches no real depth, so a null or dead handle fails the
// comparison instead of passing as some format.
int BitsPerPixel(HBITMAP h) {
    BITMAP bm{};
    return GetObjectA(h, sizeof bm, &bm) == int(sizeof bm) ? bm.bmBitsPixel : -1;
}

TEST(Bitmap, NewBitmapIsDeviceFormatWhiteAndMakesItsHandleOnDemand) {
    const LiveCounts before;
    {
        TBitmap b;
        EXPECT_TRUE(b.Empty());
        EXPECT_EQ(b.PixelFormat(), pfDevice);
        EXPECT_EQ(b.Handle(), nullptr) << "an empty bitmap has no handle";
        b.SetWidth(4);
        b.SetHeight(3);
        EXPECT_FALSE(b.HandleAllocated());
        HBITMAP h = b.Handle();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(BitsPerPixel(h), 32);
        EXPECT_EQ(b.Canvas()->GetPixel(3, 2), clWhite);
        // Both Handle and Canvas have been used by now, so exactly one bitmap and one memory DC
        // more than the baseline are expected. The closing brace below destroys b before the final
        // comparison.
        EXPECT_EQ(win32::LiveBitmapCount(), before.bitmaps + 1);
        EXPECT_EQ(win32::LiveMemoryDCCount(), before.memoryDCs + 1);
        EXPECT_EQ(h, b.Handle());
    }
    EXPECT_EQ(LiveCounts(), before);
}

TEST(Bitmap, ResizingKeepsTheTopLeftPixelsAndWhitensTheRest) {
    const LiveCounts before;
    {
        auto b = NewBitmap(3, 2);
        b->Canvas()->SetPixel(0, 0, clRed);
        b->Canvas()->SetPixel(2, 1, clBlue);
        // Width and height change in two calls, so the drawn pixels have to survive two resizes,
        // by way of 5 x 2.
        b->SetWidth(5);
        b->SetHeight(4);
        // The same canvas pointer is used after every later resize; it has to go on drawing on the
        // current bitmap.
        TCanvas* c = b->Canvas();
        EXPECT_EQ(c->GetPixel(0, 0), clRed);
        EXPECT_EQ(c->GetPixel(2, 1), clBlue);
        EXPECT_EQ(c->GetPixel(4, 3), clWhite);
        b->SetSize(1, 1);
        b->SetSize(2, 2);
        EXPECT_EQ(c->GetPixel(0, 0), clRed);
        EXPECT_EQ(c->GetPixel(1, 1), clWhite) << "cut off, then regrown white";
        EXPECT_EQ(win32::LiveBitmapCount(), before.bitmaps + 1) << "old handles are freed";
        // One zero side is enough to make the bitmap empty, although its height is still 2.
        b->SetWidth(0);
        EXPECT_TRUE(b->Empty());
        EXPECT_EQ(b->Handle(), nullptr);
    }
    EXPECT_EQ(LiveCounts(), before);
}

TEST(Bitmap, OversizedDimensionsAreRefusedAndLeaveTheBitmapAlone) {
    auto b = NewBitmap(2, 2);
    b->Canvas()->SetPixel(1, 1, clLime);
    // The sizes are one very long side with few pixels, 400 million pixels (1.6 billion bytes at
    // 32 bits each), and a negative side. All are tried on the same bitmap, so damage done by a
    // refused size shows in that pass.
    for (auto [w, h] : {std::pair{40000, 1}, {20000, 20000}, {-1, 5}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        EXPECT_THROW(b->SetSize(w, h), EInvalidGraphic);
        EXPECT_EQ(b->Width(), 2);
        EXPECT_EQ(b->Canvas()->GetPixel(1, 1), clLime);
    }
}

// Every settable format keeps what it can hold: the deep ones exactly, 5-bit channels rounded,
// palette formats the nearest colour of their table.
TEST(Bitmap, CanvasPixelsRoundTripInEveryPixelFormat) {
    struct Case {
        TPixelFormat format;
        int bits;
        TColor written, read;
    };
    const TColor odd = 0x00336699;  // BGR: 0x99 red, 0x66 green, 0x33 blue
    // Five-bit values work out as round(v * 31 / 255) and back: 0x99 is 153, gives 18.6, stored as
    // 19, and reads as 156 or 0x9C. With six bits 0x66 becomes 25 and reads as 0x65; with five it
    // becomes 12 and reads as 0x63. The cube holds the colour exactly because its levels are
    // multiples of 0x33. In the one-bit case 0xA0 is 95 from white and 160 from black, so white is
    // nearer.
    const Case cases[] = {
        {pfDevice, 32, odd, odd},
        {pf32bit, 32, odd, odd},
        {pf24bit, 24, odd, odd},
        {pf16bit, 16, odd, 0x0031659C},  // 5-6-5: 0x99 -> 19/31, 0x66 -> 25/63, 0x33 -> 6/31
        {pf15bit, 16, odd, 0x0031639C},  // 5-5-5: 0x66 -> 12/31
        {pf8bit, 8, odd, 0x00336699},  // on the 6 x 6 x 6 cube
        {pf4bit, 4, 0x00707080, clGray},
        {pf1bit, 1, 0x00A0A0A0, clWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        auto b = NewBitmap(3, 3, c.format);
        EXPECT_EQ(BitsPerPixel(b->Handle()), c.bits);
        b->Canvas()->Pixels[1][2] = c.written;
        EXPECT_EQ(static_cast<TColor>(b->Canvas()->Pixels[1][2]), c.read);
        EXPECT_EQ(b->Canvas()->GetPixel(0, 0), clWhite);
    }
}

TEST(Bitmap, ChangingPixelFormatConvertsThePixels) {
    auto b = NewBitmap(2, 1);
    b->Canvas()->SetPixel(0, 0, clMaroon);
    // This colour survives the step to 24 bits because both formats hold eight bits per channel.
    // After the step to 4 bits only the maroon pixel is checked, since maroon is in the 16-colour
    // table and this colour is not.
    b->Canvas()->SetPixel(1, 0, 0x00123456);
    b->SetPixelFormat(pf24bit);
    EXPECT_EQ(BitsPerPixel(b->Handle()), 24);
    EXPECT_EQ(b->Canvas()->GetPixel(1, 0), 0x00123456);
    b->SetPixelFormat(pf4bit);
    EXPECT_EQ(b->Canvas()->GetPixel(0, 0), clMaroon);
    EXPECT_THROW(b->SetPixelFormat(pfCustom), EInvalidGraphic);
}

TEST(Canvas, FillRectAndCopyRectSameSizeStretchedAndMirrored) {
    auto src = NewBitmap(4, 2);
    TCanvas* s = src->Canvas();
    s->Brush()->SetColor(clBlue);
    // The right and bottom edges are exclusive: this fills columns 0 and 1 of both rows.
    s->FillRect(Rect(0, 0, 2, 2));  // left half blue, right half white
    s->SetPixel(3, 1, clRed);

    auto dst = NewBitmap(8, 4);
    TCanvas* d = dst->Canvas();
    // Both rectangles are 4 x 2, so every pixel just moves by (1, 1): the red one at (3, 1) lands
    // on (4, 2), and (0, 0) lies outside and stays white.
    d->CopyRect(Rect(1, 1, 5, 3), s, Rect(0, 0, 4, 2));
    EXPECT_EQ(d->GetPixel(0, 0), clWhite);
    EXPECT_EQ(d->GetPixel(1, 1), clBlue);
    EXPECT_EQ(d->GetPixel(4, 2), clRed);

    // Target (x, y) takes source (x / 2, y / 2), rounded down: (3, 3) reads (1, 1), and both (6,
    // 2) and (7, 3) read the red (3, 1).
    d->CopyRect(Rect(0, 0, 8, 4), s, Rect(0, 0, 4, 2));  // twice the size, nearest pixel
    EXPECT_EQ(d->GetPixel(3, 3), clBlue);
    EXPECT_EQ(d->GetPixel(4, 0), clWhite);
    EXPECT_EQ(d->GetPixel(6, 2), clRed);
    EXPECT_EQ(d->GetPixel(7, 3), clRed);

    // Left is greater than right, so target column x shows source column 3 - x: column 0 gets the
    // red pixel's column 3, and column 3 gets the blue column 0.
    d->CopyRect(Rect(4, 0, 0, 2), s, Rect(0, 0, 4, 2));  // mirrored left to right
    EXPECT_EQ(d->GetPixel(0, 1), clRed);
    EXPECT_EQ(d->GetPixel(3, 0), clBlue);
}

TEST(Canvas, WithoutADeviceContextItRefusesToDraw) {
    TCanvas bare;
    EXPECT_THROW(bare.Handle(), EInvalidOperation);
    auto b = NewBitmap(1, 1);
    bare.SetHandle(b->Canvas()->Handle());  // a DC someone else owns
    bare.SetPixel(0, 0, clYellow);
    EXPECT_EQ(b->Canvas()->GetPixel(0, 0), clYellow);
    // The canvas was declared before b and so is destroyed after it; unbinding here keeps it from
    // holding a DC that is already gone.
    bare.SetHandle(nullptr);
    EXPECT_TRUE(win32::LookupDC(b->Canvas()->Handle())) << "a bound DC is not freed by the canvas";
}

// Pixels are 0x00RRGGBB, top row first. Odd squares vary their blue with x and even ones with y,
// so swapped channels or flipped rows change the text compared. Blue overflows into green from x =
// 16 or y = 3, which the 5 x 3 image used below stays clear of.
std::vector<std::uint32_t> Checker(int w, int h) {
    std::vector<std::uint32_t> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.push_back((x + y) % 2 ? 0x00FF8000u + std::uint32_t(x * 16) : 0x000040A0u + std::uint32_t(y * 32));
    return p;
}

// Saving writes 32 bits for a new (pfDevice) bitmap, 24 for pf24bit, and both decoders agree.
TEST(Bitmap, SaveToFileWritesTheFormatsDepthAndDecodesElsewhere) {
    bmptest::TempDir dir;
    for (auto [format, bits] : {std::pair{pfDevice, 32}, {pf24bit, 24}}) {
        SCOPED_TRACE(bits);
        const int w = 5, h = 3;
        auto b = NewBitmap(w, h, format);
        const auto pixels = Checker(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint32_t p = pixels[std::size_t(y * w + x)];
                // TColor keeps red in the low byte, so red and blue trade places: 0xFF8040 becomes
                // 0x004080FF.
                b->Canvas()->SetPixel(x, y, TColor((p & 0xFF) << 16 | (p & 0xFF00) | p >> 16));
            }
        const std::string path = dir.File("save" + std::to_string(bits) + ".bmp");
        b->SaveToFile(path);
        const auto file = bmptest::ReadBytes(path);
        // 54 bytes are the 14-byte file header and the 40-byte info header; the assertion also
        // keeps the byte reads below in range. Offset 28 holds the bit count and offset 38 the
        // horizontal pixels per metre, low byte first: 96 / 0.0254 rounds to 3780.
        ASSERT_GT(file.size(), 54u);
        EXPECT_EQ(file[28], bits);
        EXPECT_EQ(file[38] | file[39] << 8, 3780) << "96 pixels per inch";
        EXPECT_EQ(bmptest::PillowPixels(path), "5 3 RGB\n" + bmptest::AsText(pixels));
        EXPECT_EQ(bmptest::ImageMagickPixels(path), bmptest::AsText(pixels));

        TBitmap back;
        back.LoadFromFile(path);
        // The file records a depth, not pfDevice, so a device bitmap comes back as pf32bit.
        EXPECT_EQ(back.PixelFormat(), bits == 32 ? pf32bit : pf24bit);
        EXPECT_EQ(back.Canvas()->GetPixel(4, 2), b->Canvas()->GetPixel(4, 2));
    }
    EXPECT_EQ(dir.Entries().size(), 2u) << "no temporaries left";
}

TEST(Bitmap, FileErrorsNameTheFileAndTheReason) {
    auto b = NewBitmap(2, 2);
    try {
        b->SaveToFile("/no/such/dir/x.bmp");
        FAIL() << "saved";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"/no/such/dir/x.bmp\". No such file or directory");
    }
    TBitmap empty;
    bmptest::TempDir dir;
    // The refusal has to come before the file is created, or the directory would not stay empty.
    EXPECT_THROW(empty.SaveToFile(dir.File("empty.bmp")), EInvalidGraphicOperation);
    EXPECT_TRUE(dir.Entries().empty());
    EXPECT_THROW(b->LoadFromFile(dir.File("missing.bmp")), EFOpenError);
}

// A palette file keeps its depth and table: the 4-bit layout of a palette glyph.
TEST(Bitmap, LoadingAFourBitFileKeepsDepthAndPalette) {
    const std::vector<std::uint32_t> standard16 = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    bmptest::BmpLayout layout{.width = 3, .height = 2, .bitCount = 4, .palette = standard16,
                          .rows = {{0x0F, 0x70}, {0x9A, 0xC0}}};  // bottom row first
    const auto bytes = bmptest::BuildBmp(layout);
    TMemoryStream stream;
    stream.Write(bytes.data(), long(bytes.size()));
    // Writing leaves the position at the end, and loading reads from the current position.
    stream.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(stream);
    EXPECT_EQ(b.PixelFormat(), pf4bit);
    EXPECT_EQ(BitsPerPixel(b.Handle()), 4);
    EXPECT_EQ(b.Canvas()->GetPixel(0, 0), clRed);    // top row: 9, A, C
    EXPECT_EQ(b.Canvas()->GetPixel(2, 0), clBlue);
    EXPECT_EQ(b.Canvas()->GetPixel(2, 1), clSilver);  // bottom row: 0, F, 7

    unsigned headerSize = 0, imageSize = 0;
    // The header is 40 bytes plus 16 four-byte colours. A row of three 4-bit pixels takes 12 bits,
    // padded to 4 bytes, so two rows make 8.
    GetDIBSizes(b.Handle(), headerSize, imageSize);
    ASSERT_EQ(headerSize, 40u + 16 * 4);
    EXPECT_EQ(imageSize, 8u);
    std::vector<std::uint8_t> info(headerSize), bits(imageSize);
    ASSERT_TRUE(GetDIB(b.Handle(), nullptr, info.data(), bits.data()));
    for (int i = 0; i < 16; ++i) {
        // Table entries are stored blue, green, red, unused, and are put back together as
        // 0x00RRGGBB to compare.
        const std::uint8_t* q = &info[40 + 4 * i];
        EXPECT_EQ(std::uint32_t(q[2] << 16 | q[1] << 8 | q[0]), standard16[std::size_t(i)]) << i;
    }
    EXPECT_EQ(bits, (std::vector<std::uint8_t>{0x0F, 0x70, 0, 0, 0x9A, 0xC0, 0, 0}));
}

// Malformed input raises EInvalidGraphic and changes nothing: size, format, pixels, handle.
TEST(Bitmap, FailedLoadLeavesTheBitmapAsItWas) {
    auto good = bmptest::BuildBmp({.width = 1, .height = 1, .bitCount = 24, .rows = {{1, 2, 3}}});
    auto huge = good;
    // The width is four bytes at offset 18, low byte first: A0 86 01 00 is 0x186A0.
    huge[18] = 0xA0, huge[19] = 0x86, huge[20] = 0x01;  // width 100000
    auto truncated = std::vector<std::uint8_t>(good.begin(), good.end() - 2);
    auto garbage = std::vector<std::uint8_t>(200, 0x42);
    auto b = NewBitmap(2, 2, pf24bit);
    b->Canvas()->SetPixel(1, 0, clTeal);
    // Taking the handle before the loads makes it exist, so the loop can tell whether a failed
    // load replaced it.
    const HBITMAP handle = b->Handle();
    for (const auto* input : {&huge, &truncated, &garbage}) {
        TMemoryStream stream;
        stream.Write(input->data(), long(input->size()));
        stream.SetPosition(0);
        EXPECT_THROW(b->LoadFromStream(stream), EInvalidGraphic);
        EXPECT_EQ(b->Width(), 2);
        EXPECT_EQ(b->PixelFormat(), pf24bit);
        EXPECT_EQ(b->Handle(), handle);
        EXPECT_EQ(b->Canvas()->GetPixel(1, 0), clTeal);
    }
}

TEST(Bitmap, AssignCopiesPixelsIntoAnIndependentHandle) {
    auto a = NewBitmap(2, 2, pf24bit);
    a->Canvas()->SetPixel(1, 1, clPurple);
    TBitmap b;
    b.Assign(a.get());
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    EXPECT_NE(b.Handle(), a->Handle());
    EXPECT_EQ(b.Canvas()->GetPixel(1, 1), clPurple);
    // Changing the source after the copy shows whether the two still share pixels.
    a->Canvas()->SetPixel(1, 1, clOlive);
    EXPECT_EQ(b.Canvas()->GetPixel(1, 1), clPurple);
    TBrush brush;
    EXPECT_THROW(b.Assign(&brush), EConvertError);
}

}  // namespace
