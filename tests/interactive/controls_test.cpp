// The standard controls as a user drives them: real XTest input through the x11 backend and the
// message loop to buttons, a check box, edits and a label on one form, and the clipboard shared
// between two edits and with another X client. Every case ends with F12: input arrives in order,
// so once the form has seen F12 come up, everything before it has been handled.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <vcl/StdCtrls.hpp>

#include "interactive/interactive_support.hpp"
#include "interactive/selection_client.hpp"

using namespace vcl;
using namespace std::chrono_literals;

namespace {

using interactive::PumpUntil;
using interactive::XWindowOf;
using xdriver::Driver;
using xdriver::kAlt;
using xdriver::kControl;
using xdriver::kShift;

const char* StateText(TCheckBoxState s) { return s == cbChecked ? "checked" : s == cbGrayed ? "grayed" : "unchecked"; }

class ControlsForm {
public:
    ControlsForm() {
        form = new TForm(nullptr);
        form->SetBounds(40, 40, 420, 220);
        form->SetKeyPreview(true);
        ok = Add<TButton>("OK", 10, 10, 75, 25);
        other = Add<TButton>("Other", 95, 10, 75, 25);
        cancel = Add<TButton>("Cancel", 180, 10, 75, 25);
        box = Add<TCheckBox>("Grey", 10, 50, 97, 17);
        label = Add<TLabel>("&Name", 10, 80, 65, 17);
        edit1 = Add<TEdit>("", 10, 110, 200, 21);
        edit2 = Add<TEdit>("", 10, 140, 200, 21);
        ok->SetDefault(true);
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        box->SetAllowGrayed(true);
        label->SetFocusControl(edit2);
        for (TButton* b : {ok, other, cancel})
            b->SetOnClick([this, b](TObject*) { log.push_back(b->Caption() + " click"); });
        box->SetOnClick([this](TObject*) { log.push_back(StateText(box->State())); });
        form->SetOnKeyUp([this](TObject*, WORD& key, TShiftState) { fenced += key == VK_F12; });
    }
    ~ControlsForm() { delete form; }

    // Shown, with the OK button's face on the screen.
    bool Show(Driver& d) {
        form->Show();
        return PumpUntil([&] { return d.ScreenColorAt(XWindowOf(ok), 40, 3) == ColorToRGB(clBtnFace); });
    }
    // F12, and the loop run until the form has seen it come up.
    bool Fence(Driver& d) {
        const int before = fenced;
        d.Key("F12");
        return PumpUntil([&] { return fenced > before; });
    }
    void Type(Driver& d, const std::string& text) {
        for (char c : text) d.Key(std::string(1, c).c_str());
    }

    TForm* form;
    TButton *ok, *other, *cancel;
    TCheckBox* box;
    TLabel* label;
    TEdit *edit1, *edit2;
    std::vector<std::string> log;
    int fenced = 0;

private:
    template <class C>
    C* Add(const char* caption, int x, int y, int w, int h) {
        C* c = new C(form);
        c->SetParent(form);
        c->SetBounds(x, y, w, h);
        c->SetCaption(caption);
        return c;
    }
};

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        interactive::ExpectX11Backend();
        ASSERT_TRUE(driver.Connected());
        f = std::make_unique<ControlsForm>();
        ASSERT_TRUE(f->Show(driver)) << "the form never showed its buttons";
    }
    void TearDown() override { f.reset(); }
    Driver driver;
    std::unique_ptr<ControlsForm> f;
};

// ---- Buttons ---------------------------------------------------------------------------------

struct ButtonCase {
    const char* name;
    std::function<TWinControl*(ControlsForm&)> focus;
    std::function<void(ControlsForm&, Driver&)> input;
    std::vector<std::string> expected;
    TModalResult modalResult;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class Buttons : public Controls, public ::testing::WithParamInterface<ButtonCase> {};

TWinControl* TakeSpace(ControlsForm& f, TWinControl* focus) {
    f.form->SetOnKeyDown([](TObject*, WORD& key, TShiftState) {
        if (key == VK_SPACE) key = 0;
    });
    return focus;
}

TEST_P(Buttons, PressAsTheUserAsks) {
    const ButtonCase& c = GetParam();
    f->form->SetActiveControl(c.focus(*f));
    c.input(*f, driver);
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_EQ(f->log, c.expected);
    EXPECT_EQ(f->form->ModalResult(), c.modalResult);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Buttons,
    ::testing::Values(
        ButtonCase{"AClickPressesIt", [](ControlsForm& f) { return f.edit1; },
                   [](ControlsForm& f, Driver& d) { d.Click(XWindowOf(f.other), 30, 12); }, {"Other click"}, mrNone},
        ButtonCase{"AClickReleasedOutsideDoesNot", [](ControlsForm& f) { return f.edit1; },
                   [](ControlsForm& f, Driver& d) { d.Drag(XWindowOf(f.other), 30, 12, XWindowOf(f.edit1), 30, 10, 4); },
                   {}, mrNone},
        ButtonCase{"SpacePressesTheFocusedButton", [](ControlsForm& f) { return f.other; },
                   [](ControlsForm&, Driver& d) { d.Key("space"); }, {"Other click"}, mrNone},
        ButtonCase{"EnterPressesTheFocusedButtonNotTheDefault", [](ControlsForm& f) { return f.other; },
                   [](ControlsForm&, Driver& d) { d.Key("Return"); }, {"Other click"}, mrNone},
        ButtonCase{"EnterElsewherePressesTheDefault", [](ControlsForm& f) { return f.edit1; },
                   [](ControlsForm&, Driver& d) { d.Key("Return"); }, {"OK click"}, mrNone},
        ButtonCase{"EscapePressesCancelWhichSetsModalResult", [](ControlsForm& f) { return f.edit1; },
                   [](ControlsForm&, Driver& d) { d.Key("Escape"); }, {"Cancel click"}, mrCancel},
        ButtonCase{"TheCheckBoxStepsThroughGrayedWithAllowGrayed", [](ControlsForm& f) { return f.edit1; },
                   [](ControlsForm& f, Driver& d) {
                       for (int i = 0; i < 3; ++i) d.Click(XWindowOf(f.box), 5, 8);
                       d.Key("space");  // the click gave it the focus
                   },
                   {"grayed", "checked", "unchecked", "grayed"}, mrNone},
        // A KeyPreview form that takes Space at its key-down (sets it to 0) keeps it from the
        // focused control: its key-up alone presses nothing.
        ButtonCase{"SpaceTakenByTheFormAtItsKeyDownPressesNoButton", [](ControlsForm& f) { return TakeSpace(f, f.other); },
                   [](ControlsForm&, Driver& d) { d.Key("space"); }, {}, mrNone},
        ButtonCase{"SpaceTakenByTheFormAtItsKeyDownLeavesTheCheckBox", [](ControlsForm& f) { return TakeSpace(f, f.box); },
                   [](ControlsForm&, Driver& d) { d.Key("space"); }, {}, mrNone},
        ButtonCase{"AltAndTheAcceleratorPressesAButton", [](ControlsForm& f) { f.other->SetCaption("Ot&her"); return f.edit1; },
                   [](ControlsForm&, Driver& d) { d.Key("h", kAlt); }, {"Ot&her click"}, mrNone}),
    [](const ::testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.name); });

// The focused button shows a dotted rectangle inside its edge; it goes with the focus.
TEST_F(Controls, TheFocusedButtonShowsAFocusRectangle) {
    const auto face = ColorToRGB(clBtnFace);
    f->form->SetActiveControl(f->other);
    EXPECT_TRUE(PumpUntil([&] { return driver.ScreenColorAt(XWindowOf(f->other), 4, 4) == (face ^ 0xFFFFFF); }));
    EXPECT_EQ(driver.ScreenColorAt(XWindowOf(f->other), 5, 4), face) << "dotted, not solid";
    f->form->SetActiveControl(f->edit1);
    EXPECT_TRUE(PumpUntil([&] { return driver.ScreenColorAt(XWindowOf(f->other), 4, 4) == face; }));
}

// ---- Edits -----------------------------------------------------------------------------------

TEST_F(Controls, TypingSelectingWithShiftArrowsAndReplacing) {
    int changes = 0;
    f->edit1->SetOnChange([&](TObject*) { ++changes; });
    driver.Click(XWindowOf(f->edit1), 20, 10);
    f->Type(driver, "hello");
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_EQ(f->edit1->Text(), "hello");
    EXPECT_EQ(changes, 5);

    driver.Key("Left", kShift);
    driver.Key("Left", kShift);
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_EQ(f->edit1->SelText(), "lo");
    f->Type(driver, "p");
    driver.Key("Home");
    driver.Key("Right");
    driver.Key("End", kShift);
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_EQ(f->edit1->Text(), "help");
    EXPECT_EQ(f->edit1->SelText(), "elp");
    driver.Key("BackSpace");
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_EQ(f->edit1->Text(), "h");
}

TEST_F(Controls, MaxLengthAndReadOnlyLimitTyping) {
    const struct {
        const char* text;
        int maxLength;
        bool readOnly;
        const char* typed;
        const char* expected;
    } kCases[] = {{"", 3, false, "abcdef", "abc"},
                  {"start", 0, true, "abc", "start"},
                  {"start", 7, false, "abc", "startab"},
                  {"toolong", 3, false, "x", "toolong"}};  // the program's Text may be longer
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        f->edit2->SetText(c.text);
        f->edit2->SetMaxLength(c.maxLength);
        f->edit2->SetReadOnly(c.readOnly);
        f->form->SetActiveControl(f->edit2);
        driver.Key("End");
        f->Type(driver, c.typed);
        ASSERT_TRUE(f->Fence(driver));
        EXPECT_EQ(f->edit2->Text(), c.expected);
        f->form->SetActiveControl(f->edit1);
    }
}

TEST_F(Controls, DraggingAcrossTheTextSelectsIt) {
    f->edit1->SetText("drag me");
    driver.Drag(XWindowOf(f->edit1), 2, 10, XWindowOf(f->edit1), 150, 10, 6);
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_EQ(f->edit1->SelText(), "drag me");
    driver.Click(XWindowOf(f->edit1), 190, 10, xdriver::kLeft);  // past the end: the caret goes there
    driver.Key("Left", kShift);
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_EQ(f->edit1->SelText(), "e");
}

TEST_F(Controls, AltAndTheLabelsAcceleratorFocusesItsControl) {
    f->form->SetActiveControl(f->edit1);
    driver.Key("n", kAlt);
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_TRUE(f->edit2->Focused());
}

// Copy and paste through the CLIPBOARD selection: between the two edits, from an edit to another
// X client, and from that client to an edit.
TEST_F(Controls, CopyCutAndPasteThroughTheClipboard) {
    f->edit1->SetText("copy me");
    f->form->SetActiveControl(f->edit1);
    driver.Key("a", kControl);
    driver.Key("c", kControl);
    ASSERT_TRUE(f->Fence(driver));
    f->form->SetActiveControl(f->edit2);
    driver.Key("v", kControl);
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_EQ(f->edit2->Text(), "copy me");

    std::future<std::string> fetched = xclipboard::Fetch();
    ASSERT_TRUE(PumpUntil([&] { return fetched.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(fetched.get(), "copy me");

    // Cut: the text leaves the edit and is what others get.
    f->edit2->SetText("cut this");
    driver.Key("a", kControl);
    driver.Key("x", kControl);
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_EQ(f->edit2->Text(), "");
    fetched = xclipboard::Fetch();
    ASSERT_TRUE(PumpUntil([&] { return fetched.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(fetched.get(), "cut this");

    // Another client takes the clipboard; pasting brings its text in.
    xclipboard::Owner outside("from outside");
    ASSERT_TRUE(outside.Owning());
    f->form->SetActiveControl(f->edit1);
    driver.Key("a", kControl);
    driver.Key("v", kControl);
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_EQ(f->edit1->Text(), "from outside");
}

// A password edit gives nothing to the clipboard: another client's text stays there.
TEST_F(Controls, APasswordEditRefusesToCopy) {
    xclipboard::Owner outside("before");
    ASSERT_TRUE(outside.Owning());
    f->edit1->SetPasswordChar('*');
    f->edit1->SetText("secret");
    f->form->SetActiveControl(f->edit1);
    driver.Key("a", kControl);
    driver.Key("c", kControl);
    driver.Key("x", kControl);
    ASSERT_TRUE(f->Fence(driver));
    std::future<std::string> fetched = xclipboard::Fetch();
    ASSERT_TRUE(PumpUntil([&] { return fetched.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(fetched.get(), "before");
    EXPECT_EQ(f->edit1->Text(), "secret") << "nor does it cut";
}

// The primary selection, as X programs share it: text selected by dragging is what another client
// gets for PRIMARY, a middle click pastes it where it lands (here, from the first edit into the
// second), and another client's selection pastes the same way. A password is never offered.
TEST_F(Controls, SelectedTextIsThePrimarySelectionAndTheMiddleButtonPastesIt) {
    f->edit1->SetText("pick me");
    f->edit2->SetText("");
    driver.Drag(XWindowOf(f->edit1), 2, 10, XWindowOf(f->edit1), 150, 10, 6);
    ASSERT_TRUE(f->Fence(driver));
    std::future<std::string> fetched = xclipboard::Fetch("PRIMARY");
    ASSERT_TRUE(PumpUntil([&] { return fetched.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(fetched.get(), "pick me");
    driver.Click(XWindowOf(f->edit2), 10, 10, xdriver::kMiddle);
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_EQ(f->edit2->Text(), "pick me");

    xclipboard::Owner outside("from outside", "PRIMARY");
    ASSERT_TRUE(outside.Owning());
    f->edit2->SetText("");
    driver.Click(XWindowOf(f->edit2), 10, 10, xdriver::kMiddle);
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_EQ(f->edit2->Text(), "from outside");

    f->edit1->SetPasswordChar('*');
    f->edit1->SetText("secret");
    driver.Drag(XWindowOf(f->edit1), 2, 10, XWindowOf(f->edit1), 150, 10, 6);
    ASSERT_TRUE(f->Fence(driver));
    EXPECT_EQ(f->edit1->SelLength(), 6);
    fetched = xclipboard::Fetch("PRIMARY");
    ASSERT_TRUE(PumpUntil([&] { return fetched.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(fetched.get(), "from outside") << "a password edit offered its text";
}

}  // namespace
