// Text, rectangles and lines on a bitmap's canvas: drawn by Pango and cairo where the canvas
// says, measured consistently, with fonts found (or substituted) by fontconfig.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/text_layout.hpp"
#include "vcl/Forms.hpp"
#include "vcl/Graphics.hpp"

// After the Win32 declarations (glib's TRUE and FALSE leave them alone then).
#include <pango/pangocairo.h>

using namespace vcl;

namespace {

// The bounding box of the pixels that differ from Background; empty when none do.
TRect InkBox(TBitmap& b, TColor Background = clWhite) {
    TRect box(b.Width(), b.Height(), 0, 0);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Canvas()->Pixels[x][y] != Background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.left < box.right ? box : TRect();
}

struct TextBitmap {
    TBitmap bitmap;
    TextBitmap(int w, int h, const char* family, int height, TFontStyles style = {}) {
        bitmap.SetSize(w, h);
        TCanvas* c = bitmap.Canvas();
        c->Font()->SetName(family);
        c->Font()->SetHeight(height);
        c->Font()->SetStyle(style);
        c->Font()->SetColor(clBlack);
        c->Brush()->SetStyle(bsClear);
    }
    TCanvas* operator->() { return bitmap.Canvas(); }
};

// What fontconfig picks for a family on this machine.
std::string FontconfigChoice(const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* name = nullptr;
    std::string chosen;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) chosen = reinterpret_cast<char*>(name);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return chosen;
}

}  // namespace

// The canvas's text is Pango's: the same string laid out and drawn by Pango directly on a white
// image surface gives the same pixels and the same logical width.
TEST(CanvasText, PixelsAndWidthAreWhatPangoDraws) {
    constexpr int W = 160, H = 40, X = 5, Y = 7;
    TextBitmap canvas(W, H, "DejaVu Sans", -16);
    canvas->TextOut(X, Y, "Hello, Wg!");

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout);
    PangoFontDescription* desc = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_absolute_size(desc, 16 * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, "Hello, Wg!", -1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, X, Y);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);

    EXPECT_EQ(canvas->TextWidth("Hello, Wg!"), logical.width);
    EXPECT_EQ(canvas->TextHeight("Hello, Wg!"), logical.height);
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int differing = 0, inked = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
            const TColor expected = static_cast<TColor>((p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16));
            differing += canvas->Pixels[x][y] != expected;
            inked += expected != clWhite;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 50);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// The ink lies inside the cell TextOut was given, whose size TextWidth and TextHeight report;
// bold is wider than regular, and a larger height makes taller text.
TEST(CanvasText, MeasuresMatchTheInk) {
    struct Case {
        int height;
        TFontStyles style;
    } cases[] = {{-11, {}}, {-16, {}}, {-16, {fsBold}}, {-24, {}}, {20, {}}};
    for (const Case& c : cases) {
        TextBitmap t(300, 80, "DejaVu Sans", c.height, c.style);
        const int w = t->TextWidth("Lumivane"), h = t->TextHeight("Lumivane");
        ASSERT_GT(w, 0) << c.height;
        ASSERT_GT(h, 0) << c.height;
        t->TextOut(10, 12, "Lumivane");
        const TRect ink = InkBox(t.bitmap);
        EXPECT_GE(ink.left, 10) << c.height;
        EXPECT_GE(ink.top, 12) << c.height;
        EXPECT_LE(ink.right, 10 + w) << c.height;
        EXPECT_LE(ink.bottom, 12 + h) << c.height;
        EXPECT_GT(ink.Width(), w * 3 / 4) << c.height;  // the text fills its width
        EXPECT_EQ(t->PenPos(), TPoint(10 + w, 12));
    }
    TextBitmap regular(10, 10, "DejaVu Sans", -16), bold(10, 10, "DejaVu Sans", -16, {fsBold});
    EXPECT_GT(bold->TextWidth("Lumivane"), regular->TextWidth("Lumivane"));
    TextBitmap large(10, 10, "DejaVu Sans", -32);
    EXPECT_NEAR(large->TextHeight("Hg"), 2 * regular->TextHeight("Hg"), 2);
    // A positive height is the cell: the line is that tall.
    TextBitmap cell(10, 10, "DejaVu Sans", 20);
    EXPECT_NEAR(cell->TextHeight("Hg"), 20, 1);
    EXPECT_EQ(regular->TextWidth(""), 0);
}

// Font.Color colours the glyphs; a solid brush fills the text's cell, bsClear leaves it.
TEST(CanvasText, ColourAndBackground) {
    TextBitmap t(120, 40, "DejaVu Sans", -20);
    t->Font()->SetColor(clRed);
    t->Brush()->SetColor(clLime);
    t->Brush()->SetStyle(bsSolid);
    t->TextOut(4, 4, "TT");
    const int w = t->TextWidth("TT"), h = t->TextHeight("TT");
    int red = 0, other = 0;
    for (int y = 4; y < 4 + h; ++y)
        for (int x = 4; x < 4 + w; ++x) {
            const TColor p = t->Pixels[x][y];
            if (p == clRed) ++red;
            else if (p != clLime && (p & 0xFF00) == 0) ++other;  // a blend must carry some green
        }
    EXPECT_GT(red, 10);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(TColor(t->Pixels[4 + w - 1][4 + h - 1]), clLime);  // the cell's corner: background
    EXPECT_EQ(TColor(t->Pixels[4 + w + 1][4]), clWhite);         // outside the cell: untouched

    TextBitmap clear(120, 40, "DejaVu Sans", -20);
    clear->TextOut(4, 4, "TT");
    EXPECT_EQ(TColor(clear->Pixels[4 + w - 1][4 + h - 1]), clWhite);
}

// TextRect draws only inside its rectangle, which a solid brush fills.
TEST(CanvasText, TextRectClips) {
    TextBitmap t(120, 40, "DejaVu Sans", -20);
    t->Brush()->SetStyle(bsSolid);
    t->Brush()->SetColor(clYellow);
    t->TextRect(Rect(10, 5, 30, 25), 10, 5, "WWWWWW");
    const TRect ink = InkBox(t.bitmap);
    EXPECT_EQ(ink, Rect(10, 5, 30, 25));
}

// A family the machine lacks is replaced by the face fontconfig chooses for it, and text still
// shows; the classic default means the system's sans-serif.
TEST(CanvasText, FamiliesResolveThroughFontconfig) {
    struct Case {
        const char* name;
        TFontPitch pitch;
        const char* fontconfigName;
    } cases[] = {{"No Such Family Anywhere", fpDefault, "No Such Family Anywhere"},
                 {"MS Sans Serif", fpDefault, "sans-serif"},
                 {"No Such Family Anywhere", fpFixed, "monospace"},
                 {"DejaVu Sans Mono", fpDefault, "DejaVu Sans Mono"}};
    for (const Case& c : cases) {
        TFont font;
        font.SetName(c.name);
        font.SetPitch(c.pitch);
        graphics::TextLayout layout(font, "Abc");
        EXPECT_EQ(layout.FaceFamily(), FontconfigChoice(c.fontconfigName)) << c.name;
        TextBitmap t(80, 30, c.name, -13);
        t->Font()->SetPitch(c.pitch);
        t->TextOut(2, 2, "Abc");
        EXPECT_GT(InkBox(t.bitmap).Width(), 10) << c.name;
    }
    TFont fixed, variable;
    fixed.SetName("No Such Family Anywhere");
    fixed.SetPitch(fpFixed);
    variable.SetName("No Such Family Anywhere");
    EXPECT_EQ(graphics::TextLayout(fixed, "iiii").Extent().cx, graphics::TextLayout(fixed, "WWWW").Extent().cx);
    EXPECT_LT(graphics::TextLayout(variable, "iiii").Extent().cx, graphics::TextLayout(variable, "WWWW").Extent().cx);
}

// Size and Height are one value, converted at Screen->PixelsPerInch().
TEST(Font, SizeFollowsPixelsPerInch) {
    const int saved = Screen->PixelsPerInch();
    struct Case {
        int ppi, size, height;
    } cases[] = {{96, 8, -11}, {96, 10, -13}, {120, 8, -13}, {144, 12, -24}};
    for (const Case& c : cases) {
        Screen->SetPixelsPerInch(c.ppi);
        TFont f;
        f.SetSize(c.size);
        EXPECT_EQ(f.Height(), c.height) << c.ppi << " " << c.size;
        f.SetHeight(c.height);
        EXPECT_EQ(f.Size(), c.size) << c.ppi << " " << c.height;
    }
    Screen->SetPixelsPerInch(saved);
    TFont f;  // the classic default
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Color(), clWindowText);
    EXPECT_EQ(f.Charset(), DEFAULT_CHARSET);
    int changes = 0;
    f.SetOnChange([&](TObject*) { ++changes; });
    f.SetStyle({fsBold});
    f.SetStyle({fsBold});
    TFont other;
    f.Assign(&other);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(f.Equals(other));
}

// Rectangle: the pen's outline inside the rectangle around the brush's fill, right and bottom
// outside; LineTo leaves out its end point.
TEST(CanvasShapes, RectangleAndLines) {
    TBitmap b;
    b.SetSize(20, 20);
    TCanvas* c = b.Canvas();
    c->Brush()->SetColor(clRed);
    c->Rectangle(2, 3, 10, 9);
    EXPECT_EQ(TColor(c->Pixels[2][3]), clBlack);
    EXPECT_EQ(TColor(c->Pixels[9][8]), clBlack);
    EXPECT_EQ(TColor(c->Pixels[5][5]), clRed);
    EXPECT_EQ(TColor(c->Pixels[10][9]), clWhite);
    EXPECT_EQ(InkBox(b), Rect(2, 3, 10, 9));

    c->Pen()->SetColor(clBlue);
    c->MoveTo(12, 1);
    c->LineTo(18, 1);
    c->LineTo(18, 6);
    EXPECT_EQ(TColor(c->Pixels[12][1]), clBlue);
    EXPECT_EQ(TColor(c->Pixels[17][1]), clBlue);
    EXPECT_EQ(TColor(c->Pixels[18][1]), clBlue);  // drawn as the second line's start
    EXPECT_EQ(TColor(c->Pixels[18][5]), clBlue);
    EXPECT_EQ(TColor(c->Pixels[18][6]), clWhite);
    EXPECT_EQ(c->PenPos(), TPoint(18, 6));

    c->Pen()->SetWidth(3);
    c->MoveTo(5, 15);
    c->LineTo(15, 15);
    EXPECT_EQ(TColor(c->Pixels[5][14]), clBlue);
    EXPECT_EQ(TColor(c->Pixels[14][16]), clBlue);
    EXPECT_EQ(TColor(c->Pixels[10][17]), clWhite);
}
