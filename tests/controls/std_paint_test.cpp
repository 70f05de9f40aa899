// What the standard controls and panels paint on their windows (headless), read back from the
// windows: bevels in the button-face colours, a transparent label over its parent's face, and the
// disabled and read-only looks.
#include <gtest/gtest.h>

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

}  // namespace
