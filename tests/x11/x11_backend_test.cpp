// The x11 backend on a real X server: run under tools/testx/run-under-xvfb, which gives the
// program a private Xvfb. A second client of that server looks at what anybody on the screen
// would see: the X windows of a form and its TOpenGL, where they are, and what they show.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../paint/paint_fixture.hpp"
#include "backends/backend.hpp"
#include "backends/x11/frame_keeping.hpp"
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
        gl->SetColorUsedForBackground(true);
        gl->SetColor(kBackground);
        gl->SetOnGLPaint(DrawRedLeftHalf);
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
    EXPECT_EQ(ShownColor(gl, 5, 5), clRed) << "a hidden window still gives its own frame";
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
    gl->SetGLFlags(flags);
    ShowAndPaint();
    EXPECT_EQ(ShownColor(gl, 5, 5), clRed);  // reading presents what was drawn
    SyncProduct();
    EXPECT_EQ(observer.ColorAt(XWindowOf(gl), 5, 5), clRed);
    EXPECT_EQ(observer.ColorAt(XWindowOf(gl), 100, 5), kBackground);
}

// A capture is the control's own frame, read through GL, whatever the screen shows of it: another
// client's window over it, a part beyond the screen's edge, or no window on the screen at all
// (hidden by the program, or iconified from outside). Every pixel of the capture is compared.
class OwnFrameCapture;
struct Situation {
    const char* name;
    bool doubleBuffered;
    // Puts the control there; returns false when the screen does not show what the case is about.
    bool (*apply)(OwnFrameCapture& t, XWindowId& other);
    bool paintsThere;  // whether the case paints a new frame once there (a shown window repaints)
};

void PrintTo(const Situation& s, std::ostream* os) { *os << s.name; }

class OwnFrameCapture : public X11Backend, public ::testing::WithParamInterface<Situation> {
protected:
    // Every pixel of the capture: the left half red, the rest the background.
    void ExpectFrame(TColor background) {
        std::unique_ptr<TBitmap> bmp(gl->GetOpenGLBmp());
        ASSERT_NE(bmp, nullptr);
        ASSERT_EQ(bmp->Width(), 120);
        ASSERT_EQ(bmp->Height(), 90);
        int wrong = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) {
                const TColor want = x < 60 ? clRed : background, got = bmp->Canvas()->Pixels[x][y];
                if (got != want && wrong++ < 5) ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << got;
            }
        EXPECT_EQ(wrong, 0) << "pixels that are not the frame's";
    }

public:
    static bool CoveredByAnotherClient(OwnFrameCapture& t, XWindowId& other) {
        other = t.observer.MakeWindow(0, 0, 400, 300);  // over the whole form
        t.observer.Map(other);
        SyncProduct();
        // The screen shows the other window where the control is (at 40, 60 on the screen).
        return t.observer.ColorAt(t.observer.Root(), 40 + 5, 60 + 5) == clWhite;
    }

    static bool HalfOffTheScreen(OwnFrameCapture& t, XWindowId&) {
        t.form->SetBounds(1280 - 70, 40, 200, 150);  // the control's columns 60 and on lie beyond the edge
        SyncProduct();
        // (The other client cannot read beyond the edge: the server refuses it.)
        const Placement f = t.observer.PlacementOf(XWindowOf(t.form));
        return f.viewable && f.x + 10 + 60 == 1280;
    }

    static bool HiddenByTheProgram(OwnFrameCapture& t, XWindowId&) {
        t.gl->SetVisible(false);
        SyncProduct();
        return !t.observer.PlacementOf(XWindowOf(t.gl)).viewable;
    }

    static bool IconifiedFromOutside(OwnFrameCapture& t, XWindowId&) {
        t.observer.Unmap(XWindowOf(t.form));
        SyncProduct();
        return !t.observer.PlacementOf(XWindowOf(t.gl)).viewable;
    }
};

TEST_P(OwnFrameCapture, IsTheControlsOwnFrame) {
    const Situation& s = GetParam();
    if (!s.doubleBuffered) {
        TGLFlags flags = gl->GLFlags();
        flags >> f_DOUBLEBUFFER;
        gl->SetGLFlags(flags);
    }
    ShowAndPaint();
    XWindowId other = 0;
    const bool there = s.apply(*this, other);
    if (there) {
        ExpectFrame(kBackground);
        if (s.paintsThere) {
            // A frame painted there is the one captured (GetOpenGLBmp paints before it reads).
            gl->SetColor(clLime);
            ExpectFrame(clLime);
        }
    }
    if (other) observer.DestroyWindow(other);
    EXPECT_TRUE(there) << "the screen does not show the situation";
}

INSTANTIATE_TEST_SUITE_P(
    Situations, OwnFrameCapture,
    ::testing::Values(Situation{"Covered", true, OwnFrameCapture::CoveredByAnotherClient, true},
                      Situation{"CoveredSingleBuffered", false, OwnFrameCapture::CoveredByAnotherClient, true},
                      Situation{"HalfOffTheScreen", true, OwnFrameCapture::HalfOffTheScreen, true},
                      Situation{"HalfOffTheScreenSingleBuffered", false, OwnFrameCapture::HalfOffTheScreen, true},
                      Situation{"Hidden", true, OwnFrameCapture::HiddenByTheProgram, false},
                      Situation{"HiddenSingleBuffered", false, OwnFrameCapture::HiddenByTheProgram, false},
                      Situation{"Iconified", true, OwnFrameCapture::IconifiedFromOutside, false},
                      Situation{"IconifiedSingleBuffered", false, OwnFrameCapture::IconifiedFromOutside, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Drawing after the swap goes into the buffer the next frame is drawn in; while the window is
// being captured, a capture made then is still the frame on the screen, covered or not.
TEST_F(X11Backend, DrawingAfterTheSwapIsNotCapturedUntilItIsPresented) {
    ShowAndPaint();
    ASSERT_EQ(ShownColor(gl, 10, 10), clRed);  // a capture: the frames presented from here are kept
    gl->Repaint();
    XWindowId other = observer.MakeWindow(0, 0, 400, 300);
    observer.Map(other);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(ShownColor(gl, 100, 10), kBackground);
    EXPECT_EQ(ShownColor(gl, 10, 10), clRed);
    observer.DestroyWindow(other);
}

// A window presenting on without being captured stops keeping its frames; the frame kept last
// before that is never captured in place of the one presented since.
TEST_F(X11Backend, AfterAPauseInCapturesTheFramePresentedLastIsCaptured) {
    ShowAndPaint();
    ASSERT_EQ(ShownColor(gl, 10, 10), clRed);
    for (int i = 0; i < vcl::backends::x11::kKeepFramesAfterCapture; ++i) gl->Repaint();
    gl->SetOnGLPaint([](TObject*) {});
    gl->Repaint();
    EXPECT_EQ(ShownColor(gl, 10, 10), kBackground);
}

// Keeping a frame for captures at the swap reads the buffer in the program's own context when
// that is the one bound: the pixel state the program set, and an error it has not asked for yet,
// are still there afterwards, and none of that state changes what is read.
TEST_F(X11Backend, KeepingTheFrameLeavesTheProgramsPixelStateAlone) {
    ShowAndPaint();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 7);
    glPixelTransferf(GL_RED_SCALE, 0.0f);
    glReadBuffer(GL_FRONT);
    glEnable(0x7FFF);  // not a capability: GL_INVALID_ENUM, left for the program to ask for
    gl->Repaint();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint alignment = 0, rowLength = 0, readBuffer = 0;
    GLfloat redScale = -1.0f;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetFloatv(GL_RED_SCALE, &redScale);
    EXPECT_EQ(alignment, 1);
    EXPECT_EQ(rowLength, 7);
    EXPECT_EQ(readBuffer, GL_FRONT);
    EXPECT_EQ(redScale, 0.0f);
    EXPECT_EQ(ShownColor(gl, 10, 10), clRed);
    std::unique_ptr<TBitmap> bmp(gl->GetOpenGLBmp());
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(static_cast<TColor>(bmp->Canvas()->Pixels[10][10]), clRed);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelTransferf(GL_RED_SCALE, 1.0f);
    glReadBuffer(GL_BACK);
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

// Start-up's choice, in a fresh process each (the choice is made once per process). A value that
// cannot be had is refused, naming itself and what is accepted; it never quietly means another.
struct Choice {
    const char* backend;  // LUMIVANE_BACKEND; null: unset
    const char* display;  // DISPLAY; null: as the test runs, "": unset
    const char* chosen;
    const char* failure;  // what StartUpFailure says (a regular expression), or "" for none
};

const Choice kChoices[] = {
    {nullptr, nullptr, "x11", ""},       // a display that opens
    {"headless", nullptr, "headless", ""},
    {nullptr, "", "headless", ""},       // headless stays the default without a display
    {"x11", ":4999", "refused",          // no server there
     "LUMIVANE_BACKEND=x11 cannot start: cannot open the X display \":4999\" \\([^)]+\\); accepted: x11 \\(needs "
     "an X display\\), headless"},
    {"x11", "", "refused", "LUMIVANE_BACKEND=x11 cannot start: cannot open an X display: DISPLAY is not set"},
    {"X11", nullptr, "refused", "LUMIVANE_BACKEND=\"X11\" is not a backend of this build; accepted: x11"},
};

TEST(X11BackendChoice, FollowsLumivaneBackendAndTheDisplay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto choose = [](const Choice& c) {
        if (c.backend) setenv("LUMIVANE_BACKEND", c.backend, 1); else unsetenv("LUMIVANE_BACKEND");
        if (c.display && *c.display) setenv("DISPLAY", c.display, 1);
        else if (c.display) unsetenv("DISPLAY");
        const char* failure = vcl::backends::StartUpFailure();
        std::fprintf(stderr, "chosen %s: %s\n", vcl::backends::Chosen().name, failure ? failure : "no failure");
        std::exit(std::string(vcl::backends::Chosen().name) == c.chosen && (failure != nullptr) == (*c.failure != 0)
                      ? 0 : 1);
    };
    for (const Choice& c : kChoices)
        EXPECT_EXIT(choose(c), ::testing::ExitedWithCode(0), c.failure)
            << (c.backend ? c.backend : "(unset)") << " with DISPLAY " << (c.display ? c.display : "(as it is)");
}

}  // namespace
