// Keys in an edit: Ctrl+Left and Ctrl+Right go from word start to word start, and with Shift select
// what they pass (a password edit has no words to show and goes to its ends); Ctrl+Z takes back
// the user's last change, and a second Ctrl+Z puts it back.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <vcl/Forms.hpp>
#include <vcl/StdCtrls.hpp>

#include "edit_fixture.hpp"

using namespace vcl;

namespace {

class EditKeys : public EditOnAForm {
public:

    void Press(unsigned vk, unsigned modifiers = 0) {
        in.Hold(modifiers);
        in.Type(vk, vk == VK_BACK ? U'\b' : 0);  // Backspace types a character, as on a display
        in.Hold(0);
    }
    void TypeText(const std::string& text) {
        for (char c : text) in.Type(static_cast<unsigned>(std::toupper(static_cast<unsigned char>(c))), c);
    }

};

constexpr unsigned kCtrl = vcl::backends::kControlDown, kShift = vcl::backends::kShiftDown;

TEST_F(EditKeys, CtrlArrowsGoFromWordStartToWordStart) {
    edit->SetText("one  two\tthree");
    edit->SetSelStart(0);
    const int rightStops[] = {5, 9, 14, 14};  // past "one  ", "two\t", "three", then the end stays
    for (int stop : rightStops) {
        Press(VK_RIGHT, kCtrl);
        EXPECT_EQ(edit->SelStart(), stop);
    }
    const int leftStops[] = {9, 5, 0, 0};
    for (int stop : leftStops) {
        Press(VK_LEFT, kCtrl);
        EXPECT_EQ(edit->SelStart(), stop);
    }
    edit->SetSelStart(7);  // inside "two": Ctrl+Left goes to its start, Ctrl+Right past it
    Press(VK_LEFT, kCtrl);
    EXPECT_EQ(edit->SelStart(), 5);
    edit->SetSelStart(7);
    Press(VK_RIGHT, kCtrl);
    EXPECT_EQ(edit->SelStart(), 9);
    EXPECT_EQ(edit->SelLength(), 0);
}

TEST_F(EditKeys, ShiftSelectsTheWordsPassed) {
    edit->SetText("alpha beta gamma");
    edit->SetSelStart(6);
    Press(VK_RIGHT, kCtrl | kShift);
    Press(VK_RIGHT, kCtrl | kShift);
    EXPECT_EQ(edit->SelText(), "beta gamma");
    Press(VK_LEFT, kCtrl | kShift);
    EXPECT_EQ(edit->SelText(), "beta ");
}

TEST_F(EditKeys, APasswordGoesToItsEnds) {
    edit->SetPasswordChar('*');
    edit->SetText("two words");
    edit->SetSelStart(5);
    Press(VK_LEFT, kCtrl);
    EXPECT_EQ(edit->SelStart(), 0);
    Press(VK_RIGHT, kCtrl);
    EXPECT_EQ(edit->SelStart(), 9);
}

struct UndoCase {
    const char* name;
    void (*edit)(EditKeys&);  // from an empty edit with the focus
    const char* before;       // the text after the edit
    const char* undone;       // after Ctrl+Z
};

const UndoCase kUndoCases[] = {
    {"a run of typing is one change", [](EditKeys& t) { t.TypeText("abc"); }, "abc", ""},
    {"typing after the caret moved is another",
     [](EditKeys& t) {
         t.TypeText("ab");
         t.Press(VK_LEFT);
         t.TypeText("X");
     },
     "aXb", "ab"},
    {"a run of Backspace is one change",
     [](EditKeys& t) {
         t.TypeText("hello");
         t.Press(VK_BACK);
         t.Press(VK_BACK);
     },
     "hel", "hello"},
    {"typing over a selection gives the selection back",
     [](EditKeys& t) {
         t.TypeText("one two");
         t.Press(VK_LEFT, kCtrl | kShift);
         t.TypeText("three");
     },
     "one three", "one two"},
    {"a paste is a change of its own",
     [](EditKeys& t) {
         t.TypeText("ab");
         t.Press('A', kCtrl);
         t.Press('C', kCtrl);
         t.Press(VK_END);
         t.Press('V', kCtrl);
     },
     "abab", "ab"},
};

TEST_F(EditKeys, CtrlZTakesBackTheLastChangeAndASecondPutsItBack) {
    for (const UndoCase& c : kUndoCases) {
        edit->SetText("");
        c.edit(*this);
        ASSERT_EQ(edit->Text(), c.before) << c.name;
        Press('Z', kCtrl);
        EXPECT_EQ(edit->Text(), c.undone) << c.name;
        Press('Z', kCtrl);
        EXPECT_EQ(edit->Text(), c.before) << c.name;
    }
}

TEST_F(EditKeys, TheProgramsChangesLeaveNothingToUndo) {
    TypeText("typed");
    edit->SetText("set by the program");
    EXPECT_FALSE(edit->CanUndo());
    Press('Z', kCtrl);
    EXPECT_EQ(edit->Text(), "set by the program");
    Press(VK_END);
    TypeText("!");
    edit->SetSelText("?");
    Press('Z', kCtrl);
    EXPECT_EQ(edit->Text(), "set by the program!?");
}

}  // namespace
