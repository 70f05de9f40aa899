// A click in an edit puts the caret at the character boundary nearest to the point, found in a
// long text as in a short one; past the end of the text it goes to the end. A double click selects
// the word there, and a drag after it extends the selection by words.
#include <gtest/gtest.h>

#include <string>

#include <vcl/Forms.hpp>
#include <vcl/Graphics.hpp>
#include <vcl/StdCtrls.hpp>

#include "edit_fixture.hpp"

using namespace vcl;

namespace {

class EditClick : public EditOnAForm {
public:
    void SetUp() override {
        EditOnAForm::SetUp();
        measure.Canvas()->Font()->Assign(edit->Font());
    }

    // Where the boundary after `chars` characters of the edit's text is, in its client area
    // (the text starts 3 pixels in, inside the single border).
    int BoundaryX(int chars) { return 3 + measure.Canvas()->TextWidth(edit->Text().substr(0, chars)); }
    int CaretAfterClickAt(int x) {
        in.Pause();  // no double click
        in.Click(edit, x, 12);
        return edit->SelStart();
    }

    // A double click at x, the press of its second click held until Release.
    void DoubleClickAt(int x) {
        in.Pause();
        in.Click(edit, x, 12);
        in.Press(edit, x, 12);
    }
    // The middle of the character after `chars` characters.
    int MiddleOf(int chars) { return (BoundaryX(chars) + BoundaryX(chars + 1)) / 2; }

    TBitmap measure;
};

TEST_F(EditClick, TheCaretGoesToTheNearestBoundary) {
    edit->SetText("iiiWWWiiiWWW mixed widths");
    for (int k : {0, 2, 3, 5, 6, 11, 24}) {
        const int left = BoundaryX(k), right = BoundaryX(k + 1);
        ASSERT_GT(right - left, 1) << k;
        EXPECT_EQ(CaretAfterClickAt(left), k) << "on boundary " << k;
        EXPECT_EQ(CaretAfterClickAt(left + (right - left) / 2 - 1), k) << "left half of " << k;
        EXPECT_EQ(CaretAfterClickAt(right - (right - left) / 2 + 1), k + 1) << "right half of " << k;
    }
    EXPECT_EQ(CaretAfterClickAt(1), 0);
    EXPECT_EQ(CaretAfterClickAt(BoundaryX(25) + 40), 25);
}

// Clicks near the start of a long text, which therefore stays unscrolled.
TEST_F(EditClick, ALongTextTakesClicksTheSameWay) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += (i % 3 == 0 ? 'W' : 'i');
    edit->SetText(text);
    edit->SetSelStart(0);
    for (int k : {1, 7, 20}) {
        const int left = BoundaryX(k), right = BoundaryX(k + 1);
        EXPECT_EQ(CaretAfterClickAt(left + 1), k) << k;
        EXPECT_EQ(CaretAfterClickAt(right - 1), k + 1) << k;
    }
}

// The word and the blanks after it; in a run of blanks, the run; a word's end belongs to it.
TEST_F(EditClick, ADoubleClickSelectsTheWordAndTheBlanksAfterIt) {
    const struct {
        const char* text;
        int chars;      // the double click is in the middle of the character after this many bytes
        bool atItsEnd;  // ... or on the boundary after it
        const char* selected;
    } kCases[] = {
        {"alpha beta  gamma", 7, false, "beta  "},
        {"alpha beta  gamma", 14, false, "gamma"},     // the last word has no blanks after it
        {"alpha beta   gamma", 11, false, "   "},      // amid blanks
        {"alpha beta  gamma", 4, true, "alpha "},      // the boundary after alpha's last letter
        {"gr\xC3\xBC\xC3\x9F" "e welt", 1, false, "gr\xC3\xBC\xC3\x9F" "e "},  // UTF-8 letters are a word's
        {"one\ttwo", 1, false, "one\t"},
    };
    for (const auto& c : kCases) {
        edit->SetText(c.text);
        DoubleClickAt(c.atItsEnd ? BoundaryX(c.chars + 1) : MiddleOf(c.chars));
        in.Release(edit, 0, 12);
        EXPECT_EQ(edit->SelText(), c.selected) << c.text << " at " << c.chars;
    }
}

TEST_F(EditClick, ADragAfterADoubleClickExtendsByWords) {
    edit->SetText("alpha beta  gamma delta");
    DoubleClickAt(MiddleOf(7));  // in beta
    in.Move(edit, MiddleOf(14), 12);  // in gamma
    EXPECT_EQ(edit->SelText(), "beta  gamma ");
    in.Move(edit, MiddleOf(8), 12);  // back inside beta
    EXPECT_EQ(edit->SelText(), "beta  ");
    in.Move(edit, MiddleOf(1), 12);  // in alpha: from beta's end back to alpha's start
    EXPECT_EQ(edit->SelText(), "alpha beta  ");
    in.Release(edit, MiddleOf(1), 12);
    in.Pause();
    in.Click(edit, MiddleOf(19), 12);  // a single click afterwards puts the caret down again
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->SelStart(), 19);
}

TEST_F(EditClick, ADoubleClickInAPasswordSelectsAllOfIt) {
    edit->SetPasswordChar('*');
    edit->SetText("two words");
    DoubleClickAt(3 + measure.Canvas()->TextWidth("**") + 1);
    in.Release(edit, 0, 12);
    EXPECT_EQ(edit->SelLength(), 9);
}

}  // namespace
