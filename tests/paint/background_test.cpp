// The background rule on real OpenGL: which colour each paint clears to, what the window then
// shows, and what becomes of Color.
#include "paint_fixture.hpp"

#include <optional>
#include <vector>

namespace {

using A = TOpenGLAccess;

constexpr TColor C = 0x00336699;  // an RGB colour that is neither black nor white
constexpr TColor G = 0x00408020;

struct Step {
    TColor shown;          // the background after the paint
    TColor color;          // Color after the paint
};

struct Sequence {
    const char* name;
    bool colorUsedForBackground;
    bool designing;
    std::optional<TColor> clearSetInOnResize;  // a clear colour the application sets on every paint
    std::vector<Step> steps;
};

void SetClear(TColor c) {
    glClearColor((c & 0xFF) / 255.0f, (c >> 8 & 0xFF) / 255.0f, (c >> 16 & 0xFF) / 255.0f, 1.0f);
}

class BackgroundRule : public PaintTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(BackgroundRule, PaintByPaint) {
    const Sequence& s = GetParam();
    if (s.designing) form->SetDesigning(true);
    gl->SetColorUsedForBackground(s.colorUsedForBackground);
    gl->SetColor(C);
    if (s.clearSetInOnResize) {
        TColor g = *s.clearSetInOnResize;
        gl->SetOnResize([g](TObject*) { SetClear(g); });
    }
    Show();
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        gl->Repaint();
        SCOPED_TRACE(::testing::Message() << s.name << ", paint " << i + 1);
        EXPECT_EQ(Centre(), s.steps[i].shown);
        EXPECT_EQ(gl->Color(), s.steps[i].color);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, BackgroundRule,
    ::testing::Values(
        // Color C and nothing else: the clear colour (black) wins and Color follows it.
        Sequence{"ColorOnly", false, false, std::nullopt, {{clBlack, clBlack}, {clBlack, clBlack}}},
        // The application sets G on every paint: it takes three paints for G to win.
        Sequence{"ClearG", false, false, G, {{clBlack, clBlack}, {clBlack, clBlack}, {G, G}, {G, G}}},
        Sequence{"ClearEqualsColor", false, false, C, {{clBlack, clBlack}, {C, C}, {C, C}}},
        // ColorUsedForBackground: Color wins and stays.
        Sequence{"ColorWins", true, false, std::nullopt, {{C, C}, {C, C}, {C, C}}},
        // ... but a clear colour that always equals Color is never recorded: black, and Color follows.
        Sequence{"ColorWinsButNeverRecorded", true, false, C, {{clBlack, clBlack}, {clBlack, clBlack}, {clBlack, clBlack}}},
        // White stays white.
        Sequence{"White", false, false, clWhite, {{clBlack, clBlack}, {clBlack, clBlack}, {clWhite, clWhite}, {clWhite, clWhite}}},
        // In the designer the cycle never assigns Color; the background still follows the rule.
        Sequence{"Designing", false, true, G, {{clBlack, C}, {G, C}, {G, C}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, ExactColoursSurviveTheRoundTrip) {
    // Every 8-bit channel value set as Color reaches the window unchanged and reads back as itself.
    gl->SetColorUsedForBackground(true);
    Show();
    for (int k = 0; k < 256; k += 5) {
        TColor c = k | (255 - k) << 8 | (k ^ 0x5A) << 16;
        gl->SetColor(c);
        gl->Repaint();
        ASSERT_EQ(Centre(), c) << k;
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_EQ(static_cast<int>(clear[0] * 255.0f + 0.5f), k);
    }
    // A system colour is resolved for the clear colour, and kept as it is in Color.
    gl->SetColor(clBtnFace);
    gl->Repaint();
    EXPECT_EQ(Centre(), static_cast<TColor>(0xC0C0C0));
    EXPECT_EQ(gl->Color(), clBtnFace);
}

TEST_F(PaintTest, OnGLPaintDrawsOverTheClearedBackground) {
    gl->SetColorUsedForBackground(true);
    gl->SetColor(C);
    gl->SetOnGLPaint(DrawRedLeftHalf);
    Show();
    gl->Repaint();
    EXPECT_EQ(ShownColor(gl, 10, 24), clRed);
    EXPECT_EQ(ShownColor(gl, 54, 24), C);
    // This program links the package and never calls Register: the palette stays empty.
    EXPECT_TRUE(GetPalettePages().empty());
}

}  // namespace
