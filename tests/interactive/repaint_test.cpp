// What another client does to the product's windows, and what the screen shows after it: a
// window laid over the TOpenGL and taken away again, and the top-level window sized and moved
// from outside as a window manager would. The pixels are read through the other client, from the
// screen itself.
#include <GL/gl.h>

#include <string>

#include <OpenGL.h>

#include "interactive/interactive_support.hpp"
#include "paint/paint_fixture.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

using interactive::PumpUntil;
using interactive::XWindowOf;

constexpr TColor kBackground = 0x00336699;
constexpr unsigned long kCoverRgb = 0xF0F0F0;  // as X writes it: 0x00RRGGBB
constexpr TColor kCoverColor = 0x00F0F0F0;

// Where the form's window is as the platform's USER side has it, to tell which layer lost a size.
std::string WindowRect(TWinControl* c) {
    RECT r{};
    GetWindowRect(c->Handle(), &r);
    return "its window is at " + std::to_string(r.left) + "," + std::to_string(r.top) + " size " +
           std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top);
}

// A 320 x 240 form at (60, 60) filled by a TOpenGL that paints its left half red over the
// background colour, counting its paints and its form's OnResize.
class Repaint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(interactive::ExpectX11Backend());
        ASSERT_TRUE(driver.Connected());
        form = new TForm(nullptr);
        form->SetBounds(60, 60, 320, 240);
        form->SetOnResize([this](TObject*) { ++formResizes; });
        gl = new TOpenGL(form);
        gl->SetParent(form);
        gl->SetAlign(alClient);
        gl->SetColorUsedForBackground(true);
        gl->SetColor(kBackground);
        gl->SetOnGLPaint([this](TObject* Sender) {
            ++paints;
            DrawRedLeftHalf(Sender);
        });
        form->Show();
        ASSERT_TRUE(PumpUntil([this] { return ShowsThePicture(gl->Width(), gl->Height()); }))
            << "the form's first frame never reached the screen";
    }
    void TearDown() override { delete form; }

    // The screen shows a frame of width x height: red on the left, the background on the right,
    // up to the far corners.
    bool ShowsThePicture(int width, int height) const {
        const xdriver::XWindowId g = XWindowOf(gl);
        const int l = width / 2 - 1, r = width / 2, b = height - 1;
        return driver.ScreenColorAt(g, 0, 0) == clRed && driver.ScreenColorAt(g, l, b) == clRed &&
               driver.ScreenColorAt(g, r, 0) == kBackground && driver.ScreenColorAt(g, width - 1, b) == kBackground;
    }

    xdriver::Driver driver;
    TForm* form = nullptr;
    TOpenGL* gl = nullptr;
    int paints = 0;
    int formResizes = 0;
};

TEST_F(Repaint, UncoveringTheControlPaintsItAgain) {
    const xdriver::XWindowId g = XWindowOf(gl);
    // Over both halves and a corner, so that what comes back is more than one colour.
    const xdriver::XWindowId cover = driver.Cover(g, 40, 30, 240, 180, kCoverRgb);
    ASSERT_EQ(driver.ScreenColorAt(g, 100, 100), kCoverColor) << "the cover is not on top";
    ASSERT_EQ(driver.ScreenColorAt(g, 200, 100), kCoverColor);
    const int before = paints;
    driver.Uncover(cover);
    EXPECT_TRUE(PumpUntil([this] { return ShowsThePicture(320, 240) && driver.ScreenColorAt(XWindowOf(gl), 100, 100) == clRed &&
                                          driver.ScreenColorAt(XWindowOf(gl), 200, 100) == kBackground; }))
        << "after the cover went, the screen shows " << std::hex << driver.ScreenColorAt(g, 100, 100) << " and "
        << driver.ScreenColorAt(g, 200, 100);
    EXPECT_GT(paints, before) << "the picture came back without a paint: the test saw nothing";
}

TEST_F(Repaint, ARepeatedCoverIsRepaintedEachTime) {
    const xdriver::XWindowId g = XWindowOf(gl);
    for (int i = 0; i < 3; ++i) {
        const xdriver::XWindowId cover = driver.Cover(g, 10 + 30 * i, 10, 120, 120, kCoverRgb);
        driver.Uncover(cover);
        ASSERT_TRUE(PumpUntil([&] { return driver.ScreenColorAt(g, 20 + 30 * i, 20) == clRed; })) << "cover " << i;
    }
}

TEST_F(Repaint, ASizeFromAnotherClientReachesTheAlignedControlAndTheNextFrameFillsIt) {
    formResizes = 0;
    driver.Resize(XWindowOf(form), 480, 360);
    ASSERT_TRUE(PumpUntil([this] { return gl->Width() == 480 && gl->Height() == 360; }))
        << "the TOpenGL is " << gl->Width() << " x " << gl->Height() << "; " << WindowRect(form);
    EXPECT_EQ(form->Width(), 480);
    EXPECT_EQ(form->Height(), 360);
    EXPECT_TRUE(PumpUntil([this] { return ShowsThePicture(480, 360); })) << "no frame of the new size on the screen";
    EXPECT_EQ(formResizes, 1);
}

TEST_F(Repaint, APlaceAndSizeFromAnotherClientMoveTheForm) {
    driver.MoveResize(XWindowOf(form), 150, 120, 200, 160);
    ASSERT_TRUE(PumpUntil([this] { return form->Left() == 150 && form->Top() == 120 && gl->Width() == 200; }))
        << "the form is at " << form->Left() << "," << form->Top() << " size " << form->Width() << " x "
        << form->Height() << "; " << WindowRect(form);
    EXPECT_EQ(gl->Height(), 160);
    EXPECT_TRUE(PumpUntil([this] { return ShowsThePicture(200, 160); }));
    // Where the framework thinks the control is on the screen is where the server has it.
    int sx = 0, sy = 0;
    driver.ToScreen(XWindowOf(gl), 0, 0, &sx, &sy);
    const TPoint p = gl->ClientToScreen(TPoint(0, 0));
    EXPECT_EQ(p.x, sx);
    EXPECT_EQ(p.y, sy);
}

}  // namespace
