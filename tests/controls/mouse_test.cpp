// The mouse as controls see it: button and move events in the framework's order, with client
// coordinates and shift states, the capture that keeps a drag with the control it started in,
// double clicks, the wheel climbing to the form, and controls that are disabled or hidden getting
// nothing. Input goes through the win32 layer's real translation (support/input_feed.hpp); each
// case runs on a panel and on a TOpenGL.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <OpenGL.h>
#include <vcl/ExtCtrls.hpp>
#include <vcl/Forms.hpp>

#include "support/event_log.hpp"
#include "support/input_feed.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

using testsupport::EventLog;
using testsupport::InputFeed;
using Button = InputFeed::MouseButton;
using Lines = std::vector<std::string>;

enum class ControlKind { Panel, OpenGL };

// A form at (100, 80) with two controls side by side: A (of the kind under test) at (10, 10) and
// panel B at (100, 10), each 80 x 40, both inside panel Box which fills the form's left part.
class MouseFixture {
public:
    explicit MouseFixture(ControlKind kind) {
        form = new TForm(nullptr);
        form->SetName("Form");
        form->SetBounds(100, 80, 240, 120);
        box = new TPanel(form);
        box->SetName("Box");
        box->SetParent(form);
        box->SetBounds(0, 0, 200, 100);
        a = kind == ControlKind::OpenGL ? static_cast<TWinControl*>(new TOpenGL(form)) : new TPanel(form);
        a->SetName("A");
        a->SetParent(box);
        a->SetBounds(10, 10, 80, 40);
        b = new TPanel(form);
        b->SetName("B");
        b->SetParent(box);
        b->SetBounds(100, 10, 80, 40);
        for (TControl* c : std::initializer_list<TControl*>{form, box, a, b}) log.WatchMouse(c);
        form->Show();
        Application->ProcessMessages();
        log.Take();
    }
    ~MouseFixture() { delete form; }

    TForm* form;
    TPanel* box;
    TWinControl* a;
    TPanel* b;
    EventLog log;
};

struct MouseCase {
    const char* name;
    std::function<void(MouseFixture&, InputFeed&)> act;
    Lines expected;
};

const MouseCase kMouseCases[] = {
    {"LeftClickClicksBetweenDownAndUp",
     [](MouseFixture& f, InputFeed& in) { in.Click(f.a, 5, 6); },
     {"A down left 5,6 [left]", "A click", "A up left 5,6 []"}},
    {"RightClickIsNoClick",
     [](MouseFixture& f, InputFeed& in) { in.Click(f.a, 7, 8, Button::Right); },
     {"A down right 7,8 [right]", "A up right 7,8 []"}},
    {"MiddleClickIsNoClick",
     [](MouseFixture& f, InputFeed& in) { in.Click(f.a, 1, 2, Button::Middle); },
     {"A down middle 1,2 [middle]", "A up middle 1,2 []"}},
    {"ModifiersReachTheShiftState",
     [](MouseFixture& f, InputFeed& in) {
         in.Hold(vcl::backends::kShiftDown | vcl::backends::kControlDown);
         in.Click(f.a, 3, 4);
         in.Pause();
         in.Hold(vcl::backends::kAltDown);
         in.Click(f.a, 3, 4, Button::Right);
     },
     {"A down left 3,4 [shift,ctrl,left]", "A click", "A up left 3,4 [shift,ctrl]",
      "A down right 3,4 [alt,right]", "A up right 3,4 [alt]"}},
    {"MovesReportTheButtonsHeld",
     [](MouseFixture& f, InputFeed& in) {
         in.Move(f.a, 20, 20);
         in.Press(f.a, 20, 20);
         in.Move(f.a, 25, 21);
         in.Release(f.a, 25, 21);
     },
     {"A move 20,20 []", "A down left 20,20 [left]", "A move 25,21 [left]", "A click", "A up left 25,21 []"}},
    // The capture keeps a drag with A: outside it the coordinates are A's, negative to its left.
    {"DragLeavingTheControlStillReportsToIt",
     [](MouseFixture& f, InputFeed& in) {
         in.Press(f.a, 5, 5);
         in.Move(f.box, 2, 3);
         in.Release(f.box, 2, 3);
     },
     {"A down left 5,5 [left]", "A move -8,-7 [left]", "A up left -8,-7 []"}},
    {"DragEndingBackInsideClicks",
     [](MouseFixture& f, InputFeed& in) {
         in.Press(f.a, 5, 5);
         in.Move(f.box, 150, 90);
         in.Move(f.a, 6, 6);
         in.Release(f.a, 6, 6);
     },
     {"A down left 5,5 [left]", "A move 140,80 [left]", "A move 6,6 [left]", "A click", "A up left 6,6 []"}},
    {"ReleaseOverAnotherControlGoesToThePressedOne",
     [](MouseFixture& f, InputFeed& in) {
         in.Press(f.a, 70, 20);
         in.Move(f.b, 5, 20);
         in.Release(f.b, 5, 20);
         in.Move(f.b, 6, 20);  // the capture is gone: B hears of the mouse again
     },
     {"A down left 70,20 [left]", "A move 95,20 [left]", "A up left 95,20 []", "B move 6,20 []"}},
    {"ARightDragKeepsTheCaptureUntilTheLastButton",
     [](MouseFixture& f, InputFeed& in) {
         in.Press(f.a, 5, 5);
         in.Press(f.a, 5, 5, Button::Right);
         in.Release(f.b, 1, 1);
         in.Move(f.b, 2, 2);
         in.Release(f.b, 2, 2, Button::Right);
     },
     {"A down left 5,5 [left]", "A down right 5,5 [left,right]", "A up left 91,1 [right]", "A move 92,2 [right]",
      "A up right 92,2 []"}},
    // A capture taken away in the middle (as a modal form coming up does) ends the click.
    {"CaptureTakenAwayEndsTheClick",
     [](MouseFixture& f, InputFeed& in) {
         in.Press(f.a, 5, 5);
         ReleaseCapture();
         in.Release(f.a, 5, 5);
     },
     {"A down left 5,5 [left]", "A up left 5,5 []"}},
    {"DoubleClick",
     [](MouseFixture& f, InputFeed& in) {
         in.Click(f.a, 5, 5);
         in.Click(f.a, 6, 5);
     },
     {"A down left 5,5 [left]", "A click", "A up left 5,5 []", "A dblclick", "A down left 6,5 [left,double]",
      "A up left 6,5 []"}},
    {"RightDoubleClickIsADownWithDoubleOnly",
     [](MouseFixture& f, InputFeed& in) {
         in.Click(f.a, 5, 5, Button::Right);
         in.Click(f.a, 5, 5, Button::Right);
     },
     {"A down right 5,5 [right]", "A up right 5,5 []", "A down right 5,5 [right,double]", "A up right 5,5 []"}},
    {"SlowSecondClickIsAClickAgain",
     [](MouseFixture& f, InputFeed& in) {
         in.Click(f.a, 5, 5);
         in.Pause();
         in.Click(f.a, 5, 5);
     },
     {"A down left 5,5 [left]", "A click", "A up left 5,5 []", "A down left 5,5 [left]", "A click",
      "A up left 5,5 []"}},
    // A disabled control gets nothing: the click goes to the parent, in the parent's coordinates.
    {"DisabledControlLeavesTheClickToItsParent",
     [](MouseFixture& f, InputFeed& in) {
         f.a->SetEnabled(false);
         in.Click(f.a, 5, 6);
     },
     {"Box down left 15,16 [left]", "Box click", "Box up left 15,16 []"}},
    {"ControlInADisabledParentGetsNothing",
     [](MouseFixture& f, InputFeed& in) {
         f.box->SetEnabled(false);
         in.Click(f.a, 5, 6);
         in.Click(f.b, 5, 6);
     },
     {"Form down left 15,16 [left]", "Form click", "Form up left 15,16 []", "Form down left 105,16 [left]",
      "Form click", "Form up left 105,16 []"}},
    {"HiddenControlGetsNothing",
     [](MouseFixture& f, InputFeed& in) {
         f.a->SetVisible(false);
         in.Click(f.a, 5, 6);  // the window system has no hidden window to report to
         in.Pause();
         in.Click(f.box, 15, 16);  // what lies under it now
     },
     {"Box down left 15,16 [left]", "Box click", "Box up left 15,16 []"}},
};

class MouseInput : public ::testing::TestWithParam<std::tuple<ControlKind, int>> {};

TEST_P(MouseInput, EventsInTheFrameworksOrder) {
    auto [kind, index] = GetParam();
    const MouseCase& c = kMouseCases[index];
    MouseFixture f(kind);
    InputFeed in(f.form);
    c.act(f, in);
    EXPECT_EQ(f.log.Take(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MouseInput,
    ::testing::Combine(::testing::Values(ControlKind::Panel, ControlKind::OpenGL),
                       ::testing::Range(0, static_cast<int>(std::size(kMouseCases)))),
    [](const ::testing::TestParamInfo<MouseInput::ParamType>& info) {
        return std::string(std::get<0>(info.param) == ControlKind::OpenGL ? "OpenGL_" : "Panel_") +
               kMouseCases[std::get<1>(info.param)].name;
    });

// ---- The wheel ---------------------------------------------------------------------------------

// The wheel turns for the focused control and climbs through its parents to the form until a
// handler takes it; MousePos is on the screen.
TEST(MouseWheel, ClimbsFromTheFocusedControlToTheForm) {
    MouseFixture f(ControlKind::Panel);
    InputFeed in(f.form);
    f.a->SetTabStop(true);
    f.a->SetFocus();
    f.log.WatchWheel(f.a);
    f.log.WatchWheel(f.form);
    in.Wheel(f.b, 5, 6);  // over B: the wheel still goes to the keyboard's control
    EXPECT_EQ(f.log.Take(), (Lines{"A wheel 120 205,96 []", "Form wheel 120 205,96 []"}));
    in.Hold(vcl::backends::kControlDown);
    in.Wheel(f.b, 5, 6, false);
    EXPECT_EQ(f.log.Take(), (Lines{"A wheel -120 205,96 [ctrl]", "Form wheel -120 205,96 [ctrl]"}));
}

TEST(MouseWheel, AHandledTurnGoesNoFurther) {
    MouseFixture f(ControlKind::Panel);
    InputFeed in(f.form);
    f.a->SetTabStop(true);
    f.a->SetFocus();
    f.log.WatchWheel(f.box, true);
    f.log.WatchWheel(f.form);
    in.Wheel(f.a, 1, 1);
    EXPECT_EQ(f.log.Take(), (Lines{"Box wheel 120 111,91 []"}));
}

TEST(MouseWheel, WithNoFocusedControlTheFormHasIt) {
    MouseFixture f(ControlKind::Panel);
    InputFeed in(f.form);
    f.log.WatchWheel(f.form);
    in.Wheel(f.a, 0, 0);
    EXPECT_EQ(f.log.Take(), (Lines{"Form wheel 120 110,90 []"}));
}

// ---- Entering and leaving ------------------------------------------------------------------------

class EnterLeaveProbe : public TPanel {
public:
    using TPanel::TPanel;
    std::vector<std::string>* log = nullptr;
    void Dispatch(void* Message) override {
        UINT msg = static_cast<TMessage*>(Message)->Msg;
        if (log && msg == CM_MOUSEENTER) log->push_back(std::string(Name()) + " mouseenter");
        if (log && msg == CM_MOUSELEAVE) log->push_back(std::string(Name()) + " mouseleave");
        TPanel::Dispatch(Message);
    }
};

TEST(MouseEnterLeave, MovingBetweenControlsLeavesTheOldOneFirst) {
    TForm* form = new TForm(nullptr);
    form->SetBounds(0, 0, 200, 100);
    std::vector<std::string> log;
    auto* p = new EnterLeaveProbe(form);
    p->SetName("P");
    p->SetParent(form);
    p->SetBounds(0, 0, 50, 50);
    auto* q = new EnterLeaveProbe(form);
    q->SetName("Q");
    q->SetParent(form);
    q->SetBounds(60, 0, 50, 50);
    p->log = q->log = &log;
    form->Show();
    InputFeed in(form);
    in.Move(p, 5, 5);
    in.Move(p, 6, 6);
    in.Move(q, 5, 5);
    in.Leave(q, 60, 5);
    in.Leave(p, 0, 0);  // not where the mouse is now: nothing to leave
    EXPECT_EQ(log, (Lines{"P mouseenter", "P mouseleave", "Q mouseenter", "Q mouseleave"}));
    p->log = q->log = nullptr;
    delete form;
}

}  // namespace
