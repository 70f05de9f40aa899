// What the standard controls and panels paint on their windows (headless), read back from the
// windows: bevels in the button-face colours, a transparent label over its parent's face, and the
// disabled and read-only looks, and the edit's caret as it blinks.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include <vcl/StdCtrls.hpp>

using namespace vcl;

namespace {

// A pixel of what the control's window shows, after a paint made at once.
TColor Shown(TWinControl* c, int x, int y) {
    c->Repaint();
    TWindowCanvas canvas(c->Handle());
    return canvas.GetPixel(x, y);
}

class StdPaint : public ::testing::Test {
protected:
    void SetUp() override {
        form.reset(new TForm(nullptr));
        form->SetBounds(0, 0, 300, 200);
        panel = new TPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(0, 0, 300, 200);
        panel->SetBevelOuter(bvNone);
        panel->SetColor(clTeal);
        form->HandleNeeded();
    }
    template <class C>
    C* Add(int x, int y, int w, int h) {
        C* c = new C(form.get());
        c->SetParent(panel);
        c->SetBounds(x, y, w, h);
        return c;
    }
    std::unique_ptr<TForm> form;
    TPanel* panel;
};

TEST_F(StdPaint, PanelsDrawTheirBorderAndBevels) {
    const struct {
        const char* name;
        std::function<void(TPanel*)> set;
        int x, y;
        TColor expected;
    } kCases[] = {
        {"raised outer: light top-left", [](TPanel*) {}, 0, 0, clBtnHighlight},
        {"raised outer: dark bottom-right", [](TPanel*) {}, 59, 39, clBtnShadow},
        {"lowered outer", [](TPanel* p) { p->SetBevelOuter(bvLowered); }, 0, 0, clBtnShadow},
        {"single border outside the bevel", [](TPanel* p) { p->SetBorderStyle(bsSingle); }, 0, 0, clWindowFrame},
        {"single border: the bevel inside it", [](TPanel* p) { p->SetBorderStyle(bsSingle); }, 1, 1, clBtnHighlight},
        {"wide inner bevel after the outer", [](TPanel* p) { p->SetBevelInner(bvLowered); p->SetBevelWidth(2); },
         3, 3, clBtnShadow},
        {"the face inside", [](TPanel* p) { p->SetBevelInner(bvLowered); }, 20, 5, clBtnFace},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto* p = Add<TPanel>(10, 10, 60, 40);
        p->SetColor(clBtnFace);
        c.set(p);
        EXPECT_EQ(Shown(p, c.x, c.y), ColorToRGB(c.expected));
        delete p;
    }
}

TEST_F(StdPaint, AFormShowsItsColorAroundItsControls) {
    panel->SetVisible(false);
    form->SetColor(clMaroon);
    form->Show();
    EXPECT_EQ(Shown(form.get(), 150, 100), ColorToRGB(clMaroon));
}

TEST_F(StdPaint, ATransparentLabelShowsItsParentUnderTheText) {
    auto* opaque = Add<TLabel>(10, 10, 60, 17);
    auto* clear = Add<TLabel>(10, 40, 60, 17);
    for (TLabel* l : {opaque, clear}) {
        l->SetAutoSize(false);
        l->SetCaption("i");
        l->SetColor(clYellow);
    }
    clear->SetTransparent(true);
    panel->Repaint();
    EXPECT_EQ(Shown(opaque, 50, 8), ColorToRGB(clYellow));
    EXPECT_EQ(Shown(clear, 50, 8), ColorToRGB(clTeal));
    int text = 0;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 17; ++y) text += Shown(clear, x, y) != ColorToRGB(clTeal);
    EXPECT_GT(text, 0) << "the text drawn over the parent's colour";
}

TEST_F(StdPaint, DisabledControlsLookDisabled) {
    auto* edit = Add<TEdit>(10, 10, 100, 21);
    EXPECT_EQ(Shown(edit, 50, 10), ColorToRGB(clWindow));
    EXPECT_EQ(Shown(edit, 0, 0), ColorToRGB(clBtnShadow)) << "the sunken edge";
    edit->SetEnabled(false);
    EXPECT_EQ(Shown(edit, 50, 10), ColorToRGB(clBtnFace));

    auto* box = Add<TCheckBox>(10, 40, 97, 17);
    box->SetChecked(true);
    const int tickX = 4, tickY = 11;  // a pixel of the tick inside the 13 x 13 box at (0, 2)
    EXPECT_EQ(Shown(box, tickX, tickY), ColorToRGB(clWindowText));
    box->SetEnabled(false);
    EXPECT_EQ(Shown(box, tickX, tickY), ColorToRGB(clBtnShadow));
}

// Whether the edit's window shows its caret: a line in the text colour near the left, inside the
// sunken edge (whose inner line is dark too), where an empty edit's caret stands and where the space
// typed in it leaves it.
bool CaretShown(TEdit* edit) {
    edit->Repaint();
    TWindowCanvas canvas(edit->Handle());
    for (int x = 2; x < 30; ++x)
        if (canvas.GetPixel(x, edit->Height() / 2) == ColorToRGB(clWindowText)) return true;
    return false;
}

// Runs the program's message loop, waiting for messages in between, until `done` holds; false if
// it never did within a few seconds.
bool LoopUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        WaitMessage();
        Application->ProcessMessages();
    }
    return true;
}

TEST_F(StdPaint, TheCaretBlinksWhileTheEditHasTheFocusAndShowsAtOnceWhenItMoves) {
    auto* edit = Add<TEdit>(10, 10, 100, 21);
    auto* other = Add<TEdit>(10, 40, 100, 21);
    form->Show();
    edit->SetFocus();
    EXPECT_TRUE(CaretShown(edit)) << "shown as the focus arrives";
    ASSERT_TRUE(LoopUntil([&] { return !CaretShown(edit); })) << "the caret never went";
    ASSERT_TRUE(LoopUntil([&] { return CaretShown(edit); })) << "the caret never came back";
    ASSERT_TRUE(LoopUntil([&] { return !CaretShown(edit); }));
    edit->Perform(WM_CHAR, ' ', 1);  // a space: no glyph to take for the caret
    EXPECT_TRUE(CaretShown(edit)) << "typing leaves the caret hidden";
    other->SetFocus();
    EXPECT_FALSE(CaretShown(edit)) << "a caret without the focus";
    EXPECT_TRUE(CaretShown(other));
}

}  // namespace
