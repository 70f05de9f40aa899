// Ctrl+Left and Ctrl+Right in an edit go from word start to word start, and with Shift select
// what they pass; a password edit has no words to show and goes to its ends.
#include <gtest/gtest.h>

#include <vcl/Forms.hpp>
#include <vcl/StdCtrls.hpp>

#include "support/input_feed.hpp"

using namespace vcl;

namespace {

class EditWords : public ::testing::Test {
public:
    void SetUp() override {
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 60);
        edit = new TEdit(form);
        edit->SetParent(form);
        edit->SetBounds(0, 0, 380, 24);
        form->Show();
        edit->SetFocus();
        Application->ProcessMessages();
        in = testsupport::InputFeed(form);
    }
    void TearDown() override { delete form; }

    void Press(unsigned vk, unsigned modifiers) {
        in.Hold(modifiers);
        in.Type(vk);
        in.Hold(0);
    }

    TForm* form = nullptr;
    TEdit* edit = nullptr;
    testsupport::InputFeed in{nullptr};
};

constexpr unsigned kCtrl = vcl::backends::kControlDown, kShift = vcl::backends::kShiftDown;

TEST_F(EditWords, CtrlArrowsGoFromWordStartToWordStart) {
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

TEST_F(EditWords, ShiftSelectsTheWordsPassed) {
    edit->SetText("alpha beta gamma");
    edit->SetSelStart(6);
    Press(VK_RIGHT, kCtrl | kShift);
    Press(VK_RIGHT, kCtrl | kShift);
    EXPECT_EQ(edit->SelText(), "beta gamma");
    Press(VK_LEFT, kCtrl | kShift);
    EXPECT_EQ(edit->SelText(), "beta ");
}

TEST_F(EditWords, APasswordGoesToItsEnds) {
    edit->SetPasswordChar('*');
    edit->SetText("two words");
    edit->SetSelStart(5);
    Press(VK_LEFT, kCtrl);
    EXPECT_EQ(edit->SelStart(), 0);
    Press(VK_RIGHT, kCtrl);
    EXPECT_EQ(edit->SelStart(), 9);
}

}  // namespace
