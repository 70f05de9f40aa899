// A click in an edit puts the caret at the character boundary nearest to the point, found in a
// long text as in a short one; past the end of the text it goes to the end.
#include <gtest/gtest.h>

#include <string>

#include <vcl/Forms.hpp>
#include <vcl/Graphics.hpp>
#include <vcl/StdCtrls.hpp>

#include "support/input_feed.hpp"

using namespace vcl;

namespace {

class EditClick : public ::testing::Test {
public:
    void SetUp() override {
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 60);
        edit = new TEdit(form);
        edit->SetParent(form);
        edit->SetBounds(0, 0, 380, 24);
        form->Show();
        Application->ProcessMessages();
        measure.Canvas()->Font()->Assign(edit->Font());
        in = testsupport::InputFeed(form);
    }
    void TearDown() override { delete form; }

    // Where the boundary after `chars` characters of the edit's text is, in its client area
    // (the text starts 3 pixels in, inside the single border).
    int BoundaryX(int chars) { return 3 + measure.Canvas()->TextWidth(edit->Text().substr(0, chars)); }
    int CaretAfterClickAt(int x) {
        in.Pause();  // no double click
        in.Click(edit, x, 12);
        return edit->SelStart();
    }

    TForm* form = nullptr;
    TEdit* edit = nullptr;
    TBitmap measure;
    testsupport::InputFeed in{nullptr};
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

}  // namespace
