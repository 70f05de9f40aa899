// Keys as controls see them: the focused control gets OnKeyDown / OnKeyPress / OnKeyUp with the
// modifiers held; a form with KeyPreview sees every key first and can consume it; Tab moves the
// focus and reaches no key event of the control it leaves, unless the control asks for tabs.
#include <functional>

#include "focus_fixture.hpp"

namespace {

using testsupport::InputFeed;

// Answers WM_GETDLGCODE as a control that takes Tab as typing does.
class TabTaker : public TPanel {
public:
    using TPanel::TPanel;
    void Dispatch(void* Message) override {
        auto* m = static_cast<TMessage*>(Message);
        if (m->Msg == WM_GETDLGCODE) {
            m->Result = DLGC_WANTTAB;
            return;
        }
        TPanel::Dispatch(Message);
    }
};

struct KeyCase {
    const char* name;
    bool keyPreview;
    std::function<void(FocusTest&, InputFeed&)> act;
    Lines expected;
};

class KeyInput : public FocusTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyInput, ReachTheFocusedControl) {
    const KeyCase& c = GetParam();
    form->SetKeyPreview(c.keyPreview);
    log.WatchKeys(form);
    log.WatchKeys(p1);
    log.WatchKeys(c1);
    form->SetActiveControl(p1);
    ShowQuietly();
    InputFeed in(form);
    c.act(*this, in);
    EXPECT_EQ(log.Take(), c.expected);
}

const KeyCase kKeyCases[] = {
    {"ALetter", false, [](FocusTest&, InputFeed& in) { in.Type('A', U'a'); },
     {"P1 keydown 65 []", "P1 keypress a", "P1 keyup 65 []"}},
    {"ShiftedLetterWithPreview", true,
     [](FocusTest&, InputFeed& in) {
         in.Hold(vcl::backends::kShiftDown);
         in.Type('A', U'A');
     },
     {"Form keydown 65 [shift]", "P1 keydown 65 [shift]", "Form keypress A", "P1 keypress A", "Form keyup 65 [shift]",
      "P1 keyup 65 [shift]"}},
    {"CtrlKeyWithPreview", true,
     [](FocusTest&, InputFeed& in) {
         in.Hold(vcl::backends::kControlDown);
         in.Type(VK_F1 + 4);  // F5 types nothing
     },
     {"Form keydown 116 [ctrl]", "P1 keydown 116 [ctrl]", "Form keyup 116 [ctrl]", "P1 keyup 116 [ctrl]"}},
    {"AltKeyIsASystemKey", false,
     [](FocusTest&, InputFeed& in) {
         in.Hold(vcl::backends::kAltDown);
         in.Type('X', U'x');  // its character is a WM_SYSCHAR (a menu key), no key press
     },
     {"P1 keydown 88 [alt]", "P1 keyup 88 [alt]"}},
    {"ModifierKeysThemselves", false,
     [](FocusTest&, InputFeed& in) {
         in.KeyDown(VK_LSHIFT);
         in.Hold(vcl::backends::kShiftDown);
         in.KeyUp(VK_LSHIFT);
     },
     {"P1 keydown 16 [shift]", "P1 keyup 16 []"}},
    {"PreviewConsumesTheKey", true,
     [](FocusTest& f, InputFeed& in) {
         f.form->SetOnKeyDown([&f](TObject*, WORD& key, TShiftState) {
             f.log.Add("Form keydown " + std::to_string(key) + " (consumed)");
             key = 0;
         });
         f.form->SetOnKeyPress([&f](TObject*, char& key) {
             f.log.Add(std::string("Form keypress ") + key + " (made upper case)");
             key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
         });
         in.Type('B', U'b');
     },
     {"Form keydown 66 (consumed)", "Form keypress b (made upper case)", "P1 keypress B", "Form keyup 66 []",
      "P1 keyup 66 []"}},
    {"ControlConsumingItsKeyPress", false,
     [](FocusTest& f, InputFeed& in) {
         f.p1->SetOnKeyPress([&f](TObject*, char& key) {
             f.log.Add(std::string("P1 keypress ") + key);
             key = 0;
         });
         in.Type('Q', U'q');
     },
     {"P1 keydown 81 []", "P1 keypress q", "P1 keyup 81 []"}},
    // The release arrives where the focus went: C1.
    {"TabMovesTheFocusAndTypesNothing", true, [](FocusTest&, InputFeed& in) { in.Type(VK_TAB, U'\t'); },
     {"P1 exit", "Box enter", "C1 enter", "Form keyup 9 []", "C1 keyup 9 []"}},
    {"CtrlTabIsAnOrdinaryKey", false,
     [](FocusTest&, InputFeed& in) {
         in.Hold(vcl::backends::kControlDown);
         in.Type(VK_TAB, U'\t');
     },
     {"P1 keydown 9 [ctrl]", "P1 keypress \t", "P1 keyup 9 [ctrl]"}},
    {"AControlThatWantsTabsGetsThem", false,
     [](FocusTest& f, InputFeed& in) {
         auto* taker = new TabTaker(f.form);
         taker->SetName("T");
         taker->SetParent(f.form);
         taker->SetBounds(300, 100, 50, 40);
         f.log.WatchKeys(taker);
         taker->SetFocus();
         in.Type(VK_TAB, U'\t');
         EXPECT_EQ(f.FocusedName(), "T");
     },
     {"P1 exit", "T keydown 9 []", "T keypress \t", "T keyup 9 []"}},
    {"KeysAfterAClickGoToTheClickedControl", false,
     [](FocusTest& f, InputFeed& in) {
         in.Click(f.c1, 3, 3);
         in.Type(VK_SPACE, U' ');
     },
     {"P1 exit", "Box enter", "C1 enter", "C1 keydown 32 []", "C1 keypress  ", "C1 keyup 32 []"}},
    // Keys made while the control is disabled reach nobody; its form took the focus back.
    {"ADisabledControlGetsNoKeys", false,
     [](FocusTest& f, InputFeed& in) {
         f.p1->SetEnabled(false);
         in.Type('Z', U'z');
     },
     {"P1 exit", "Form keydown 90 []", "Form keypress z", "Form keyup 90 []"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeyInput, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The same keys sent straight to the control's window (as a program may do) take the same way.
TEST_F(FocusTest, KeyMessagesSentToTheWindowTakeTheSameWay) {
    log.WatchKeys(form);
    log.WatchKeys(p1);
    form->SetKeyPreview(true);
    form->SetActiveControl(p1);
    ShowQuietly();
    SendMessageA(p1->Handle(), WM_KEYDOWN, 'K', 1);
    SendMessageA(p1->Handle(), WM_CHAR, 'k', 1);
    SendMessageA(p1->Handle(), WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(log.Take(), (Lines{"Form keydown 75 []", "P1 keydown 75 []", "Form keypress k", "P1 keypress k",
                                 "P1 exit", "Box enter", "C1 enter"}));
}

}  // namespace
