// Capture and save: the bitmap holds what the window shows, and the saved file decodes to the same
// pixels in standard decoders.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../paint/paint_fixture.hpp"

#include <vcl/Graphics.hpp>

#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace {

// The control draws a red left half over a background C, and counts its paints.
class Capture : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        gl->SetColorUsedForBackground(true);
        gl->SetColor(kBackground);
        gl->SetOnGLPaint([this](TObject* s) {
            ++paints;
            DrawRedLeftHalf(s);
        });
        Show();
    }

    static std::string Command(const std::string& cmd) { return testsupport::CommandOutput(cmd); }

    // The expected picture, as RGB bytes top-down.
    std::string ExpectedRGB(int w, int h) {
        std::string rgb;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                TColor c = x < w / 2 ? clRed : kBackground;
                rgb += static_cast<char>(c & 0xFF);
                rgb += static_cast<char>(c >> 8 & 0xFF);
                rgb += static_cast<char>(c >> 16 & 0xFF);
            }
        return rgb;
    }

    static constexpr TColor kBackground = 0x00336699;
    int paints = 0;
    testsupport::TempDir work{"capture"};
    fs::path dir{work.Path()};
};

TEST_F(Capture, BitmapHasTheControlsSizeAndWhatItShows) {
    int before = paints;
    std::unique_ptr<TBitmap> bmp(gl->GetOpenGLBmp());
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(paints, before + 1);  // a fresh paint
    EXPECT_EQ(bmp->Width(), 64);
    EXPECT_EQ(bmp->Height(), 48);
    for (int y : {0, 24, 47})
        for (int x : {0, 31, 32, 63}) {
            TColor want = x < 32 ? clRed : kBackground;
            EXPECT_EQ(static_cast<TColor>(bmp->Canvas()->Pixels[x][y]), want) << x << "," << y;
            EXPECT_EQ(ShownColor(gl, x, y), want) << x << "," << y;
        }
    // The size at the time of the call.
    gl->SetBounds(0, 0, 40, 30);
    std::unique_ptr<TBitmap> small(gl->GetOpenGLBmp());
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->Width(), 40);
    EXPECT_EQ(small->Height(), 30);
}

// A window being captured (a recording, say) gets each frame as it was presented.
TEST_F(Capture, ShowsThePresentedFrameNotWhatWasDrawnAfterIt) {
    gl->Repaint();
    ASSERT_EQ(ShownColor(gl, 50, 10), kBackground);
    gl->Repaint();
    // Drawing after the swap goes to the back buffer, which the window does not show.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    EXPECT_EQ(static_cast<TColor>(gl->Canvas()->Pixels[50][10]), kBackground);
    EXPECT_EQ(ShownColor(gl, 50, 10), kBackground);
}

// A picture whose every row has its own colour, tall and wide enough that the window is read in
// several bands (the last one short): a band put in the wrong place, or a row left with its alpha,
// shows in both row orders.
TEST_F(Capture, WindowPixelsReadInEitherRowOrder) {
    constexpr int W = 400, H = 361;
    form->SetBounds(0, 0, W, H);
    gl->SetBounds(0, 0, W, H);
    auto rowColour = [](int top) {  // 0x00RRGGBB of the row `top` rows from the top
        return static_cast<std::uint32_t>((top & 0xFF) << 16 | (255 - top % 256) << 8 | ((top / 256) * 0x40 + 0x10));
    };
    gl->SetOnGLPaint([&](TObject*) {
        glViewport(0, 0, W, H);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, W, 0, H, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (int top = 0; top < H; ++top) {
            std::uint32_t c = rowColour(top);
            glColor4ub(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, 0xFF);  // opaque alpha in the buffer
            glRecti(0, H - 1 - top, W, H - top);
        }
    });
    gl->Repaint();
    // Top-down rows, then the same rectangle into rows that go downwards in memory (a bottom-up
    // DIB's layout): row r of the picture lands at the same place counted from the other end.
    std::vector<std::uint32_t> down(W * H), up(W * H);
    ASSERT_TRUE(vcl::win32::ReadWindowPixels(gl->Handle(), 0, 0, W, H, down.data(), W * 4));
    ASSERT_TRUE(vcl::win32::ReadWindowPixels(gl->Handle(), 0, 0, W, H, up.data() + W * (H - 1), -W * 4));
    for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; x += 7) {
            ASSERT_EQ(down[r * W + x], rowColour(r)) << "top-down, row " << r << ", x " << x;
            ASSERT_EQ(up[(H - 1 - r) * W + x], rowColour(r)) << "bottom-up, row " << r << ", x " << x;
        }
}

TEST_F(Capture, TwoCapturesAreIndependent) {
    std::unique_ptr<TBitmap> a(gl->GetOpenGLBmp()), b(gl->GetOpenGLBmp());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a->Handle(), b->Handle());
    a->Canvas()->Pixels[40][5] = clWhite;
    EXPECT_EQ(static_cast<TColor>(b->Canvas()->Pixels[40][5]), kBackground);
    EXPECT_EQ(static_cast<TColor>(a->Canvas()->Pixels[40][5]), clWhite);
}

// A capture may hold the very frame the window keeps (x11's GLX path shares it): drawing on the
// bitmap, a second capture of the same frame and the frames after it leave each other alone.
TEST_F(Capture, BitmapsAndTheWindowKeepTheirOwnPixels) {
    std::unique_ptr<TBitmap> drawnOn(gl->GetOpenGLBmp());
    ASSERT_NE(drawnOn, nullptr);
    drawnOn->Canvas()->Pixels[10][5] = clWhite;
    EXPECT_EQ(ShownColor(gl, 10, 5), clRed);
    TBitmap again;  // the same frame, without a paint between
    again.SetWidth(64);
    again.SetHeight(48);
    const TRect all = Rect(0, 0, 64, 48);
    again.Canvas()->CopyRect(all, gl->Canvas(), all);
    EXPECT_EQ(static_cast<TColor>(again.Canvas()->Pixels[10][5]), clRed);

    gl->SetOnGLPaint([](TObject*) {});  // the next frames show the background only
    gl->Repaint();
    std::unique_ptr<TBitmap> later(gl->GetOpenGLBmp());
    ASSERT_NE(later, nullptr);
    gl->Repaint();
    EXPECT_EQ(ShownColor(gl, 10, 5), kBackground);
    EXPECT_EQ(static_cast<TColor>(later->Canvas()->Pixels[10][5]), kBackground);
    EXPECT_EQ(static_cast<TColor>(again.Canvas()->Pixels[10][5]), clRed);
    EXPECT_EQ(static_cast<TColor>(drawnOn->Canvas()->Pixels[10][5]), clWhite);
    EXPECT_EQ(static_cast<TColor>(drawnOn->Canvas()->Pixels[20][5]), clRed);
}

TEST_F(Capture, AFailingPaintGivesNoBitmapAndSavesNothing) {
    gl->SetOnGLPaint([](TObject*) { throw Exception("drawing failed"); });
    EXPECT_EQ(gl->GetOpenGLBmp(), nullptr);
    fs::path out = dir / "never.bmp";
    gl->SaveToFile(out.string());
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Capture, SavedFileDecodesToTheSamePixels) {
    fs::path out = dir / "picture.bmp";
    gl->SaveToFile(out.string());
    ASSERT_TRUE(fs::exists(out));
    std::string expected = ExpectedRGB(64, 48);

    std::string pil = Command("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                              "sys.stdout.write(im.format + ' %d %d\\n' % im.size); sys.stdout.flush(); "
                              "sys.stdout.buffer.write(im.convert('RGB').tobytes())\" '" + out.string() + "'");
    std::size_t nl = pil.find('\n');
    ASSERT_NE(nl, std::string::npos) << pil;
    EXPECT_EQ(pil.substr(0, nl), "BMP 64 48");
    EXPECT_TRUE(pil.substr(nl + 1) == expected) << "Pillow's pixels differ";

    std::string magick = Command("convert '" + out.string() + "' -depth 8 rgb:-");
    EXPECT_TRUE(magick == expected) << "ImageMagick's pixels differ (" << magick.size() << " bytes)";
    EXPECT_EQ(Command("identify -format '%w %h' '" + out.string() + "'"), "64 48");
}

TEST_F(Capture, SavingToAnUnwritablePathRaisesThePlatformsError) {
    std::string path = (dir / "no-such-folder" / "x.bmp").string();
    try {
        gl->SaveToFile(path);
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_NE(std::string(e.Message()).find(path), std::string::npos) << e.Message();
        EXPECT_NE(std::string(e.Message()).find("No such file or directory"), std::string::npos) << e.Message();
    }
}

}  // namespace
