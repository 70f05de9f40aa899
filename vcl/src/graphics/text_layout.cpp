// Text through Pango and fontconfig. Sizes are pixels: a negative TFont::Height is the em size,
// a positive one the cell height (ascent + descent), scaled from the face's own metrics.
#include "graphics/text_layout.hpp"

#include <strings.h>

#include <cmath>

#include "graphics/color_pixels.hpp"

// After the Win32 declarations, whose TRUE and FALSE glib then leaves alone.
#include "graphics/pango_library.hpp"

namespace vcl::graphics {
namespace {

// The families the classic forms name that no Linux machine has, and what stands for them.
struct FamilyAlias {
    const char* name;
    const char* family;
};
constexpr FamilyAlias kAliases[] = {
    {"MS Sans Serif", "sans-serif"}, {"MS Shell Dlg", "sans-serif"}, {"MS Shell Dlg 2", "sans-serif"},
    {"MS Serif", "serif"},           {"System", "sans-serif"},
};

// Grey antialiasing and no hinting of metrics: the same pixels on every image surface, and widths
// that add up along a line.
void SetFontOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango::Lib().pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

PangoFontDescription* Describe(const TFont& font, PangoContext* context) {
    PangoFontDescription* desc = pango::Lib().pango_font_description_new();
    pango::Lib().pango_font_description_set_family(desc, FontFamilies(font).c_str());
    pango::Lib().pango_font_description_set_weight(desc, font.Style().Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango::Lib().pango_font_description_set_style(desc, font.Style().Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    double em = font.Height() < 0 ? -font.Height() : font.Height();
    if (font.Height() > 0) {  // a cell height: the em that gives the face that ascent + descent
        constexpr int kProbe = 1000;
        pango::Lib().pango_font_description_set_absolute_size(desc, kProbe * PANGO_SCALE);
        PangoFontMetrics* metrics = pango::Lib().pango_context_get_metrics(context, desc, nullptr);
        const int cell = pango::Lib().pango_font_metrics_get_ascent(metrics) + pango::Lib().pango_font_metrics_get_descent(metrics);
        pango::Lib().pango_font_metrics_unref(metrics);
        if (cell > 0) em = em * kProbe * PANGO_SCALE / cell;
    }
    if (em <= 0) em = 1;  // Height 0: the smallest face there is, not none
    pango::Lib().pango_font_description_set_absolute_size(desc, em * PANGO_SCALE);
    return desc;
}

}  // namespace

std::string FontFamilies(const TFont& Font) {
    std::string family = Font.Name();
    for (const FamilyAlias& a : kAliases)
        if (strcasecmp(a.name, family.c_str()) == 0) family = a.family;
    if (Font.Pitch() == fpFixed) family += ",monospace";
    else if (Font.Pitch() == fpVariable) family += ",sans-serif";
    return family;
}

TextLayout::TextLayout(const TFont& Font, const AnsiString& Text, cairo_t* cr) : cr_(cr), ownsCr_(!cr) {
    if (ownsCr_) {
        cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
        cr_ = cairo_create(probe);
        cairo_surface_destroy(probe);  // the context holds it
    }
    layout_ = pango::Lib().pango_cairo_create_layout(cr_);
    PangoContext* context = pango::Lib().pango_layout_get_context(layout_);
    pango::Lib().pango_cairo_context_set_resolution(context, FontPixelsPerInch());
    SetFontOptions(context);
    pango::Lib().pango_layout_context_changed(layout_);

    PangoFontDescription* desc = Describe(Font, context);
    pango::Lib().pango_layout_set_font_description(layout_, desc);
    pango::Lib().pango_font_description_free(desc);

    PangoAttrList* attrs = pango::Lib().pango_attr_list_new();
    if (Font.Style().Contains(fsUnderline)) pango::Lib().pango_attr_list_insert(attrs, pango::Lib().pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (Font.Style().Contains(fsStrikeOut)) pango::Lib().pango_attr_list_insert(attrs, pango::Lib().pango_attr_strikethrough_new(TRUE));
    pango::Lib().pango_layout_set_attributes(layout_, attrs);
    pango::Lib().pango_attr_list_unref(attrs);

    pango::Lib().pango_layout_set_text(layout_, Text.c_str(), static_cast<int>(Text.size()));

    const Pixel color = PixelFromColor(Font.Color());
    cairo_set_source_rgb(cr_, (color >> 16 & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0, (color & 0xFF) / 255.0);
}

TextLayout::~TextLayout() {
    pango::Lib().g_object_unref(layout_);
    if (ownsCr_) cairo_destroy(cr_);
}

TSize TextLayout::Extent() const {
    PangoRectangle logical;
    pango::Lib().pango_layout_get_pixel_extents(layout_, nullptr, &logical);
    return TSize(logical.width, logical.height);
}

void TextLayout::Draw(double X, double Y) const {
    cairo_move_to(cr_, X, Y);
    pango::Lib().pango_cairo_show_layout(cr_, layout_);
}

std::string TextLayout::FaceFamily() const {
    PangoLayoutLine* line = pango::Lib().pango_layout_get_line_readonly(layout_, 0);
    if (!line || !line->runs) return {};
    auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
    PangoFontDescription* desc = pango::Lib().pango_font_describe(run->item->analysis.font);
    std::string family = pango::Lib().pango_font_description_get_family(desc) ? pango::Lib().pango_font_description_get_family(desc) : "";
    pango::Lib().pango_font_description_free(desc);
    return family;
}

}  // namespace vcl::graphics
