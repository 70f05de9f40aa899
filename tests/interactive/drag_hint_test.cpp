// Drag and drop and hints with real input from XTest, on the x11 backend: a drag from one TOpenGL
// to another with its events in order and Accept honoured, Escape cancelling, the cursor the X
// server shows during the drag (read through XFixes), and a hint window that comes up (mapped,
// outside the window manager, on the hint colour) once the pointer rests and goes when it leaves.
//
// The form (400 x 300 at 40, 40): TOpenGL A and B side by side, panels Hand (crHandPoint) and
// NoDrop (crNoDrop) below them as the cursors to compare with, and panel Hinted.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <OpenGL.h>
#include <vcl/ExtCtrls.hpp>

#include "interactive/interactive_support.hpp"
#include "interactive/x_probe.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

using interactive::PumpUntil;
using interactive::XWindowOf;
using xdriver::Driver;
using Lines = std::vector<std::string>;

std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

class DragForm {
public:
    DragForm() {
        form = new TForm(nullptr);
        form->SetBounds(40, 40, 400, 300);
        a = Add<TOpenGL>(0, 0, 180, 140);
        b = Add<TOpenGL>(200, 0, 180, 140);
        hand = Add<TPanel>(0, 160, 100, 60);
        noDrop = Add<TPanel>(120, 160, 100, 60);
        hinted = Add<TPanel>(240, 160, 140, 60);
        hand->SetCursor(crHandPoint);
        noDrop->SetCursor(crNoDrop);
        hinted->SetShowHint(true);
        hinted->SetHint("Drop here|Drops the picture");
        for (TOpenGL* gl : {a, b}) gl->SetOnGLPaint([this](TObject*) { ++painted; });
        a->SetDragMode(dmAutomatic);
        a->SetDragCursor(crHandPoint);
        a->SetOnStartDrag([this](TObject*, TDragObject*&) { Add("A startdrag"); });
        a->SetOnEndDrag([this](TObject*, TObject* target, int x, int y) {
            Add(std::string("A end ") + (target == b ? "B" : target ? "?" : "nil") + " " + At(x, y));
            ended = true;
        });
        b->SetOnDragOver([this](TObject*, TObject* source, int x, int y, TDragState s, bool& accept) {
            if (source != a) Add("B: a stranger's drag");
            accept = bAccepts;
            if (s == dsDragMove) Moved("B move " + At(x, y));
            else Add(s == dsDragEnter ? "B enter" : "B leave " + At(x, y));
        });
        b->SetOnDragDrop([this](TObject*, TObject*, int x, int y) { Add("B drop " + At(x, y)); });
        for (TPanel* p : {hand, noDrop, hinted}) p->SetOnMouseMove([this, p](TObject*, TShiftState, int, int) { movedOver = p; });
    }
    ~DragForm() { delete form; }

    bool Show() {
        form->Show();
        return PumpUntil([this] { return painted >= 2; });
    }

    TForm* form;
    TOpenGL *a, *b;
    TPanel *hand, *noDrop, *hinted;
    Lines log;
    bool bAccepts = true;
    bool ended = false;
    int painted = 0;
    TPanel* movedOver = nullptr;

private:
    template <class C>
    C* Add(int x, int y, int w, int h) {
        C* c = new C(form);
        c->SetParent(form);
        c->SetBounds(x, y, w, h);
        return c;
    }
    void Add(const std::string& line) { log.push_back(line); }
    // A run of moves is one line: the last position.
    void Moved(const std::string& line) {
        if (!log.empty() && log.back().compare(0, 7, "B move ") == 0) log.back() = line;
        else log.push_back(line);
    }
};

class DragAndHint : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(interactive::ExpectX11Backend());
        ASSERT_TRUE(driver.Connected()) << "no second client with XTest on the display";
        driver.MoveTo(driver.Root(), 1200, 1000);
        f = std::make_unique<DragForm>();
        ASSERT_TRUE(f->Show()) << "the form was never painted";
    }
    void TearDown() override { Application->CancelHint(); }

    xdriver::XWindowId X(TWinControl* c) { return XWindowOf(c); }

    // The cursor the server shows once the pointer has come to (x, y) of panel p and the product
    // has answered.
    unsigned long CursorOver(TPanel* p) {
        f->movedOver = nullptr;
        driver.MoveTo(X(p), 30, 30);
        EXPECT_TRUE(PumpUntil([&] { return f->movedOver == p; }));
        xdriver::SyncProduct();
        return xprobe::ShownCursorSerial();
    }

    // Waits for a B move line at (x, y), then for the product's requests to reach the server.
    bool MovedTo(int x, int y) {
        const bool moved = PumpUntil([&] { return !f->log.empty() && f->log.back() == "B move " + At(x, y); });
        xdriver::SyncProduct();
        return moved;
    }

    Driver driver;
    std::unique_ptr<DragForm> f;
};

TEST_F(DragAndHint, DragFromOneOpenGLToAnother) {
    struct Case {
        const char* name;
        bool accepts;
        std::function<void(DragAndHint&)> input;
        Lines expected;
    };
    const Case cases[] = {
        {"dropped where B accepts", true,
         [](DragAndHint& t) { t.driver.Drag(t.X(t.f->a), 50, 50, t.X(t.f->b), 60, 70, 12); },
         {"A startdrag", "B enter", "B move 60,70", "B leave 60,70", "B drop 60,70", "A end B 60,70"}},
        {"refused by B", false,
         [](DragAndHint& t) { t.driver.Drag(t.X(t.f->a), 50, 50, t.X(t.f->b), 61, 71, 12); },
         {"A startdrag", "B enter", "B move 61,71", "B leave 61,71", "A end nil 0,0"}},
        {"Escape cancels", true,
         [](DragAndHint& t) {
             t.driver.MoveTo(t.X(t.f->a), 50, 50);
             t.driver.Press(xdriver::kLeft);
             t.driver.MoveTo(t.X(t.f->a), 60, 60);
             t.driver.MoveTo(t.X(t.f->b), 62, 72);
             ASSERT_TRUE(t.MovedTo(62, 72));
             t.driver.Key("Escape");
             t.driver.Release(xdriver::kLeft);
         },
         {"A startdrag", "B enter", "B move 62,72", "B leave 62,72", "A end nil 0,0"}},
    };
    for (const Case& c : cases) {
        f->log.clear();
        f->ended = false;
        f->bAccepts = c.accepts;
        c.input(*this);
        ASSERT_TRUE(PumpUntil([&] { return f->ended; })) << c.name << ": the drag never ended";
        EXPECT_EQ(f->log, c.expected) << c.name;
        EXPECT_FALSE(f->a->Dragging()) << c.name;
        driver.MoveTo(X(f->hand), 5, 5);
    }
}

// Over B while it accepts the server shows A's DragCursor (crHandPoint), where it refuses
// crNoDrop: the same cursors as the panels that show those shapes.
TEST_F(DragAndHint, TheCursorSaysWhetherTheDropWouldBeTaken) {
    if (!xprobe::HaveXFixes()) GTEST_SKIP() << "the X server has no XFixes to ask for its cursor";
    const unsigned long handShape = CursorOver(f->hand);
    const unsigned long noDropShape = CursorOver(f->noDrop);
    ASSERT_NE(handShape, noDropShape);

    driver.MoveTo(X(f->a), 50, 50);
    driver.Press(xdriver::kLeft);
    driver.MoveTo(X(f->b), 40, 40);
    ASSERT_TRUE(MovedTo(40, 40));
    EXPECT_EQ(xprobe::ShownCursorSerial(), handShape) << "over B, accepting";
    f->bAccepts = false;
    driver.MoveTo(X(f->b), 45, 40);
    ASSERT_TRUE(MovedTo(45, 40));
    EXPECT_EQ(xprobe::ShownCursorSerial(), noDropShape) << "over B, refusing";
    driver.Release(xdriver::kLeft);
    ASSERT_TRUE(PumpUntil([&] { return f->ended; }));
    EXPECT_EQ(CursorOver(f->hand), handShape) << "after the drag";
}

// The pointer rests on Hinted: no hint at once, then (after the pause, which the loop waits out
// on the hint's own timer) the hint window, mapped outside the window manager just below the
// pointer and showing the hint colour; moving onto A takes it away.
TEST_F(DragAndHint, AHintComesAfterThePauseAndGoesOnLeaving) {
    Application->SetHintPause(500);
    Application->SetHintHidePause(100000);
    Application->SetHintColor(clInfoBk);
    driver.MoveTo(X(f->hinted), 20, 20);
    ASSERT_TRUE(PumpUntil([&] { return f->movedOver == f->hinted; }));
    auto shown = [] { return Application->HintWindow() && Application->HintWindow()->Visible(); };
    EXPECT_FALSE(shown()) << "shown before the pause";
    int ticks = 0;
    ASSERT_TRUE(PumpUntil([&] { return ++ticks, shown(); }));
    EXPECT_GT(ticks, 1) << "the loop had to wait for it";
    THintWindow* hint = Application->HintWindow();
    EXPECT_EQ(hint->Caption(), "Drop here");
    xdriver::SyncProduct();
    const xdriver::XWindowId window = XWindowOf(hint);
    const xprobe::WindowState state = xprobe::StateOf(window);
    EXPECT_TRUE(state.mapped);
    EXPECT_TRUE(state.overrideRedirect);
    int pointerX = 0, pointerY = 0, hintX = 0, hintY = 0;
    driver.ToScreen(X(f->hinted), 20, 20, &pointerX, &pointerY);
    driver.ToScreen(window, 0, 0, &hintX, &hintY);
    EXPECT_EQ(hintX, pointerX);
    EXPECT_EQ(hintY, pointerY + 20);
    EXPECT_TRUE(PumpUntil([&] { return driver.ScreenColorAt(window, hint->Width() - 2, 1) == ColorToRGB(clInfoBk); }))
        << "the screen never showed the hint colour";

    driver.MoveTo(X(f->a), 30, 30);
    EXPECT_TRUE(PumpUntil([&] { return !shown(); }));
    xdriver::SyncProduct();
    EXPECT_FALSE(xprobe::StateOf(window).mapped);
}

}  // namespace
