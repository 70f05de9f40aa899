// The x11 backend on a real X server: run under tools/testx/run-under-xvfb, which gives the
// program a private Xvfb. A second client of that server looks at what anybody on the screen
// would see: the X windows of a form and its TOpenGL, where they are, and what they show.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../paint/paint_fixture.hpp"
#include "backends/backend.hpp"
#include "x11/x_observer.hpp"

namespace {

using xobserver::Placement;
using xobserver::SyncProduct;
using xobserver::XWindowId;

constexpr TColor kBackground = 0x00336699;

XWindowId XWindowOf(TWinControl* c) { return xobserver::XWindowOf(c->Handle()); }

// A 200 x 150 form at (30, 40) with a 120 x 90 TOpenGL at (10, 20) that paints its left half red
// over the background colour.
class X11Backend : public PaintTest {
protected:
    void SetUp() override {
        ASSERT_STREQ(vcl::backends::Chosen().name, "x11") << "run this program under tools/testx/run-under-xvfb";
        ASSERT_TRUE(observer.Connected());
        PaintTest::SetUp();
        form->SetBounds(30, 40, 200, 150);
        gl->SetBounds(10, 20, 120, 90);
        gl->ColorUsedForBackground(true);
        gl->SetColor(kBackground);
        gl->OnGLPaint(DrawRedLeftHalf);
    }
    void ShowAndPaint() {
        Show();
        gl->Repaint();
        SyncProduct();
    }
    xobserver::Observer observer;
};

TEST_F(X11Backend, ControlsAreXWindowsInsideTheirParentsWhereTheControlsAre) {
    ShowAndPaint();
    const XWindowId f = XWindowOf(form), g = XWindowOf(gl);
    ASSERT_NE(f, 0u);
    ASSERT_NE(g, 0u);
    EXPECT_EQ(observer.PlacementOf(f), (Placement{observer.Root(), 30, 40, 200, 150, true}));
    EXPECT_EQ(observer.PlacementOf(g), (Placement{f, 10, 20, 120, 90, true}));
}

TEST_F(X11Backend, TheScreenShowsThePaintedFrameAndTheCanvasReadsTheSame) {
    ShowAndPaint();
    const XWindowId g = XWindowOf(gl);
    struct Point {
        int x, y;
        TColor expected;
    };
    for (Point p : {Point{0, 0, clRed}, Point{59, 89, clRed}, Point{60, 0, kBackground}, Point{119, 89, kBackground}}) {
        EXPECT_EQ(observer.ColorAt(g, p.x, p.y), p.expected) << "the screen at " << p.x << "," << p.y;
        EXPECT_EQ(ShownColor(gl, p.x, p.y), p.expected) << "the canvas at " << p.x << "," << p.y;
    }
    std::unique_ptr<TBitmap> bmp(gl->GetOpenGLBmp());
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->Canvas()->Pixels[5][5], clRed);
    EXPECT_EQ(bmp->Canvas()->Pixels[100][80], kBackground);
    // The form's own window shows its child where the child is.
    EXPECT_EQ(ShownColor(form, 10 + 5, 20 + 5), clRed);
}

TEST_F(X11Backend, MovingResizingAndHidingTheControlMoveResizeAndUnmapItsWindow) {
    ShowAndPaint();
    const XWindowId f = XWindowOf(form), g = XWindowOf(gl);
    gl->SetBounds(5, 6, 150, 100);
    gl->Repaint();
    SyncProduct();
    EXPECT_EQ(observer.PlacementOf(g), (Placement{f, 5, 6, 150, 100, true}));
    // The first frame after the resize already fills the new size.
    EXPECT_EQ(observer.ColorAt(g, 70, 99), clRed);
    EXPECT_EQ(observer.ColorAt(g, 149, 99), kBackground);

    gl->SetVisible(false);
    SyncProduct();
    EXPECT_FALSE(observer.PlacementOf(g).viewable);
    EXPECT_EQ(ShownColor(gl, 5, 5), clBlack) << "a hidden window shows nothing";
    gl->SetVisible(true);
    form->SetVisible(false);
    SyncProduct();
    EXPECT_FALSE(observer.PlacementOf(f).viewable);
    EXPECT_FALSE(observer.PlacementOf(g).viewable) << "shown inside a hidden parent";
    form->Show();
    SyncProduct();
    EXPECT_TRUE(observer.PlacementOf(g).viewable);
}

TEST_F(X11Backend, ASingleBufferedControlShowsWhatItDrew) {
    TGLFlags flags = gl->GLFlags();
    flags >> f_DOUBLEBUFFER;
    gl->GLFlags(flags);
    ShowAndPaint();
    EXPECT_EQ(ShownColor(gl, 5, 5), clRed);  // reading presents what was drawn
    SyncProduct();
    EXPECT_EQ(observer.ColorAt(XWindowOf(gl), 5, 5), clRed);
    EXPECT_EQ(observer.ColorAt(XWindowOf(gl), 100, 5), kBackground);
}

TEST_F(X11Backend, DestroyingTheFormTakesItsWindowsOffTheServer) {
    ShowAndPaint();
    const XWindowId f = XWindowOf(form);
    std::vector<XWindowId> before = observer.TopLevelWindows();
    ASSERT_NE(std::find(before.begin(), before.end(), f), before.end());
    delete form;
    form = nullptr;
    SyncProduct();
    std::vector<XWindowId> after = observer.TopLevelWindows();
    EXPECT_EQ(std::find(after.begin(), after.end(), f), after.end());
    EXPECT_EQ(after.size(), before.size() - 1);
}

// Start-up's choice, in a fresh process each (the choice is made once per process).
TEST(X11BackendChoice, FollowsLumivaneBackendAndTheDisplay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto chosenIs = [](const char* backend, const char* display, const char* expected) {
        if (backend) setenv("LUMIVANE_BACKEND", backend, 1); else unsetenv("LUMIVANE_BACKEND");
        if (display) setenv("DISPLAY", display, 1);
        std::exit(std::string(vcl::backends::Chosen().name) == expected ? 0 : 1);
    };
    EXPECT_EXIT(chosenIs(nullptr, nullptr, "x11"), ::testing::ExitedWithCode(0), "") << "a display that opens";
    EXPECT_EXIT(chosenIs("headless", nullptr, "headless"), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(chosenIs("x11", ":4999", "headless"), ::testing::ExitedWithCode(0), "") << "no server there";
}

}  // namespace
