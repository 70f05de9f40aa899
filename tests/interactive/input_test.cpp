// Real input, from the X server's devices as XTest fakes them, through the x11 backend's events,
// the message loop and the controls' handling, to the events a program sees: one table of cases,
// each on a fresh form, each comparing the whole ordered log of what the controls reported.
//
// The form (400 x 300): a TOpenGL on the left and TabStop panels on the right, one of them
// disabled and one hidden, and a fence panel that is not in the tab order. A case ends with a
// pointer motion over the fence: input arrives in order, so once the fence has seen it, every
// event of the case has been delivered and an event that is missing from the log never came.
#include <GL/gl.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <OpenGL.h>
#include <vcl/ExtCtrls.hpp>

#include "interactive/interactive_support.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

using interactive::PumpUntil;
using interactive::XWindowOf;
using xdriver::Driver;
using xdriver::kAlt;
using xdriver::kControl;
using xdriver::kShift;

// Flags come out in the table's order, whatever order they were set in, so a case can spell its
// expected text exactly: Shift with Ctrl gives "{Shift,Ctrl}", and an empty set gives "{}".
std::string ShiftText(TShiftState s) {
    static const struct {
        TShiftStateFlag flag;
        const char* name;
    } kNames[] = {{ssShift, "Shift"}, {ssAlt, "Alt"},     {ssCtrl, "Ctrl"},   {ssLeft, "Left"},
                  {ssRight, "Right"}, {ssMiddle, "Middle"}, {ssDouble, "Double"}};
    std::string text;
    for (const auto& n : kNames)
        if (s.Contains(n.flag)) text += (text.empty() ? "" : ",") + std::string(n.name);
    return "{" + text + "}";
}

// Any button that is neither left nor right reads as "middle".
const char* ButtonText(TMouseButton b) { return b == mbLeft ? "left" : b == mbRight ? "right" : "middle"; }

// The handlers capture this object's address, so it must stay where it was built for as long as
// the form lives; the fixture holds it by pointer.
class InputForm {
public:
    InputForm() {
        form = new TForm(nullptr);
        form->SetName("Form");
        form->SetBounds(40, 40, 400, 300);
        // With the preview on, the form's key handlers run before the focused control's, which is
        // why each key in the expected logs has its "Form" line first.
        form->SetKeyPreview(true);
        gl = Add<TOpenGL>("GL", 0, 0, 200, 300, true);
        panel1 = Add<TPanel>("Panel1", 220, 20, 120, 50, true);
        panel2 = Add<TPanel>("Panel2", 220, 90, 120, 50, true);
        disabled = Add<TPanel>("Disabled", 220, 160, 120, 40, true);
        hidden = Add<TPanel>("Hidden", 220, 220, 120, 40, true);
        fence = Add<TPanel>("Fence", 350, 240, 40, 40, false);
        gl->SetTabOrder(0);
        panel1->SetTabOrder(1);
        panel2->SetTabOrder(2);
        disabled->SetEnabled(false);
        hidden->SetVisible(false);
        gl->SetColorUsedForBackground(true);
        gl->SetColor(clNavy);

        // The form gets no OnMouseMove, so a pointer moving over its bare surface leaves no line.
        // The fence is not watched at all, which keeps the closing motion out of the log.
        Watch(form);
        for (TWinControl* c : std::initializer_list<TWinControl*>{gl, panel1, panel2, disabled, hidden}) {
            Watch(c);
            c->SetOnMouseMove([this, c](TObject*, TShiftState s, int x, int y) {
                Moved(c->Name() + " move " + std::to_string(x) + "," + std::to_string(y) + " " + ShiftText(s));
            });
        }
        // Both coordinates go into one number: 7,9 becomes 7009. That stays unambiguous because
        // the fence is only 40 pixels high, well under the factor of 1000.
        fence->SetOnMouseMove([this](TObject*, TShiftState, int x, int y) { fenceAt = x * 1000 + y; });
        form->SetOnMouseWheel([this](TObject*, TShiftState s, int delta, TPoint at, bool& handled) {
            Add("Form wheel " + std::to_string(delta) + " " + ShiftText(s) + " at " + std::to_string(at.x) + "," +
                std::to_string(at.y));
            handled = true;
        });
    }
    ~InputForm() { delete form; }

    // Shown, active, painted once: then the case's input starts.
    bool Show() {
        form->Show();
        return PumpUntil([this] { return painted > 0; });
    }

    void Add(const std::string& line) { log.push_back(line); }

    // Owns the controls below, so deleting it in the destructor frees them too.
    TForm* form;
    TOpenGL* gl;
    TPanel *panel1, *panel2, *disabled, *hidden, *fence;
    std::vector<std::string> log;
    int painted = 0;
    // -1 until the fence reports a motion; no position inside it packs to a negative number.
    int fenceAt = -1;

private:
    template <class C>
    C* Add(const char* name, int x, int y, int w, int h, bool tabStop) {
        C* c = new C(form);
        // The name does double duty: FocusOn finds the control by it, and it starts the control's
        // log lines. It must be set before Watch copies it, and must hold no space, because Moved
        // cuts at the first one.
        c->SetName(name);
        c->SetParent(form);
        c->SetBounds(x, y, w, h);
        c->SetTabStop(tabStop);
        return c;
    }

    // A run of moves of one control is one line: its last position.
    void Moved(const std::string& line) {
        // The 6 is the length of " move ", so "GL move 10,290 {}" yields the prefix "GL move ".
        // The trailing space is part of the match.
        const std::string who = line.substr(0, line.find(' ') + 6);
        // Only the last line is replaced. A press or any other event in between starts a new move
        // line, so the order of moves against other events survives.
        if (!log.empty() && log.back().compare(0, who.size(), who) == 0) log.back() = line;
        else log.push_back(line);
    }

    void Watch(TWinControl* c) {
        const std::string name = c->Name();
        // Makes one handler for presses and one for releases. The inner lambda copies the name and
        // the pointer to the literal, since it outlives this call.
        auto mouse = [this, name](const char* what) {
            return [this, name, what](TObject*, TMouseButton b, TShiftState s, int x, int y) {
                Add(name + " " + what + " " + ButtonText(b) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                    ShiftText(s));
            };
        };
        c->SetOnMouseDown(mouse("down"));
        c->SetOnMouseUp(mouse("up"));
        c->SetOnClick([this, name](TObject*) { Add(name + " click"); });
        c->SetOnDblClick([this, name](TObject*) { Add(name + " dblclick"); });
        c->SetOnEnter([this, name](TObject*) { Add(name + " enter"); });
        c->SetOnExit([this, name](TObject*) { Add(name + " exit"); });
        // The modifier keys' own presses are left out: the cases are about the keys they modify.
        c->SetOnKeyDown([this, name](TObject*, WORD& key, TShiftState s) {
            if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU)
                Add(name + " keydown " + std::to_string(key) + " " + ShiftText(s));
        });
        c->SetOnKeyPress([this, name](TObject*, char& key) { Add(name + " keypress " + std::string(1, key)); });
        // Counts paints for Show. The comparison needs gl to be assigned already, so Watch may run
        // only after the constructor has created the controls.
        if (c == gl) gl->SetOnGLPaint([this](TObject*) { ++painted; });
    }
};

// One row of the table. The expected lines are the complete log in order, so an extra event fails
// the case just as a missing one does.
struct InputCase {
    const char* name;
    std::function<void(InputForm&)> prepare;  // before the input: the focus, mostly
    std::function<void(InputForm&, Driver&)> input;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

// Looks the control up when the case runs, because the table is built before any form exists. The
// name must be one the InputForm constructor gives.
auto FocusOn(const char* control) {
    return [control](InputForm& f) { f.form->SetActiveControl(static_cast<TWinControl*>(f.form->FindComponent(control))); };
}

std::vector<InputCase> Cases() {
    // Asks for the X window only when the input runs, on that case's own form.
    auto win = [](TWinControl* c) { return XWindowOf(c); };
    return {
        {"ClickReportsDownClickUpInTheControlsCoordinates", FocusOn("Panel1"),
         [win](InputForm& f, Driver& d) { d.Click(win(f.panel2), 30, 20); },
         {"Panel2 move 30,20 {}", "Panel1 exit", "Panel2 enter", "Panel2 down left 30,20 {Left}", "Panel2 click",
          "Panel2 up left 30,20 {}"}},
        {"RightClickIsNoClick", FocusOn("GL"),
         [win](InputForm& f, Driver& d) { d.Click(win(f.gl), 10, 290, xdriver::kRight); },
         {"GL move 10,290 {}", "GL down right 10,290 {Right}", "GL up right 10,290 {}"}},
        {"DragLeavingTheControlStillReportsToIt", FocusOn("GL"),
         [win](InputForm& f, Driver& d) { d.Drag(win(f.gl), 100, 150, win(f.gl), 460, 330, 12); },
         {"GL move 100,150 {}", "GL down left 100,150 {Left}", "GL move 460,330 {Left}",
          "GL up left 460,330 {}"}},
        {"DoubleClickIsDblClickThenADownWithDouble", FocusOn("GL"),
         [win](InputForm& f, Driver& d) { d.DoubleClick(win(f.gl), 50, 60); },
         {"GL move 50,60 {}", "GL down left 50,60 {Left}", "GL click", "GL up left 50,60 {}", "GL dblclick",
          "GL down left 50,60 {Left,Double}", "GL up left 50,60 {}"}},
        {"WheelNotchesReachTheFormOnePerNotch", FocusOn("GL"),
         [win](InputForm& f, Driver& d) {
             // The wheel position is in screen coordinates: GL sits at 0,0 of a form at 40,40, so
             // 60,70 becomes 100,110.
             d.MoveTo(win(f.gl), 60, 70);
             d.Scroll(2);
             d.Scroll(-1);
         },
         {"GL move 60,70 {}", "Form wheel 120 {} at 100,110", "Form wheel 120 {} at 100,110",
          "Form wheel -120 {} at 100,110"}},
        {"KeysGoToTheFormFirstThenTheFocusedControl", FocusOn("Panel1"),
         [](InputForm&, Driver& d) {
             // Both presses carry key code 65; only the shift state and the typed character, a or
             // A, tell them apart.
             d.Key("a");
             d.Key("a", kShift);
         },
         {"Form keydown 65 {}", "Panel1 keydown 65 {}", "Form keypress a", "Panel1 keypress a",
          "Form keydown 65 {Shift}", "Panel1 keydown 65 {Shift}", "Form keypress A", "Panel1 keypress A"}},
        {"ControlAndAltKeysCarryTheirModifiersAndTypeNoCharacter", FocusOn("GL"),
         [](InputForm&, Driver& d) {
             d.Key("F5", kControl);
             d.Key("x", kAlt);
             d.Key("Home", kShift | kControl);
         },
         {"Form keydown 116 {Ctrl}", "GL keydown 116 {Ctrl}", "Form keydown 88 {Alt}", "GL keydown 88 {Alt}",
          "Form keydown 36 {Shift,Ctrl}", "GL keydown 36 {Shift,Ctrl}"}},
        {"TabWalksTheTabOrderSkippingDisabledAndHiddenControls", FocusOn("GL"),
         [](InputForm&, Driver& d) {
             // Three presses go from GL to Panel1, to Panel2 and round to GL again. Tab itself
             // leaves no keydown line in the log.
             for (int i = 0; i < 3; ++i) d.Key("Tab");
         },
         {"GL exit", "Panel1 enter", "Panel1 exit", "Panel2 enter", "Panel2 exit", "GL enter"}},
        {"ShiftTabWalksItBackwards", FocusOn("GL"),
         [](InputForm&, Driver& d) {
             // The first step backwards from GL wraps to Panel2, the last stop that can take the
             // focus.
             d.Key("Tab", kShift);
             d.Key("Tab", kShift);
         },
         {"GL exit", "Panel2 enter", "Panel2 exit", "Panel1 enter"}},
        {"AClickMovesTheFocusExitBeforeEnter", FocusOn("Panel2"),
         [win](InputForm& f, Driver& d) {
             // The key after the click shows where the focus really went: its control lines must
             // come from GL, not Panel2.
             d.Click(win(f.gl), 20, 20);
             d.Key("b");
         },
         {"GL move 20,20 {}", "Panel2 exit", "GL enter", "GL down left 20,20 {Left}", "GL click",
          "GL up left 20,20 {}", "Form keydown 66 {}", "GL keydown 66 {}", "Form keypress b", "GL keypress b"}},
        {"ADisabledControlGetsNothingItsParentGetsTheClick", FocusOn("Panel1"),
         [win](InputForm& f, Driver& d) {
             // 230,170 in the form lies inside Disabled, which starts at 220,160. The key
             // afterwards checks that Panel1 kept the focus.
             d.Click(win(f.form), 230, 170);
             d.Key("c");
         },
         {"Form down left 230,170 {Left}", "Form click", "Form up left 230,170 {}", "Form keydown 67 {}",
          "Panel1 keydown 67 {}", "Form keypress c", "Panel1 keypress c"}},
        {"AHiddenControlGetsNothing", FocusOn("Panel1"),
         [win](InputForm& f, Driver& d) { d.Click(win(f.form), 230, 230); },
         {"Form down left 230,230 {Left}", "Form click", "Form up left 230,230 {}"}},
    };
}

class Input : public ::testing::TestWithParam<InputCase> {
protected:
    void SetUp() override {
        // A fatal assertion inside a helper only returns from that helper; the wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(interactive::ExpectX11Backend());
        ASSERT_TRUE(driver.Connected()) << "no second client with XTest on the display";
        driver.MoveTo(driver.Root(), 1200, 1000);  // parked away from the form
        // Created after the pointer is parked, so the form does not appear under it and start with
        // a stray motion.
        f = std::make_unique<InputForm>();
        ASSERT_TRUE(f->Show()) << "the form was never painted";
    }
    // Waits until the fence has seen a motion, so that everything sent before it has arrived.
    bool Fence() {
        // Works once per form, since fenceAt keeps its value and a second call would return
        // without waiting.
        driver.MoveTo(XWindowOf(f->fence), 7, 9);
        return PumpUntil([this] { return f->fenceAt == 7 * 1000 + 9; });
    }
    Driver driver;
    // Declared after the driver, so it is destroyed first.
    std::unique_ptr<InputForm> f;
};

TEST_P(Input, ReportsWhatTheUserDidInOrder) {
    const InputCase& c = GetParam();
    c.prepare(*f);
    // Drops the lines from showing the form and from prepare's focus change, leaving only what the
    // input causes.
    f->log.clear();
    c.input(*f, driver);
    // Stops before the comparison, because a log cut short by a timeout would look like missing
    // events.
    ASSERT_TRUE(Fence()) << "the fence's motion never arrived";
    EXPECT_EQ(f->log, c.expected);
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Input, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<InputCase>& i) { return std::string(i.param.name); });

}  // namespace
