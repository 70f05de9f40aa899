// Pango (with GLib, HarfBuzz and the rest of what it stands on), loaded at the first text laid out
// rather than when VCL35 is loaded: a program that shows only an OpenGL picture never lays out a
// line, and linking Pango cost every start-up the loading, relocation and initialisation of some
// fifteen libraries. The headers give the types and the calls' signatures; the calls go through
// the table below. Include after the Win32 declarations (text_layout.cpp says why).
#pragma once

#include <pango/pangocairo.h>

namespace vcl::graphics::pango {

// Every Pango and GObject call the text layout makes.
#define LUMIVANE_PANGO_CALLS(X)                                                                        \
    X(pango_attr_list_insert) X(pango_attr_list_new) X(pango_attr_list_unref)                           \
    X(pango_attr_strikethrough_new) X(pango_attr_underline_new) X(pango_cairo_context_set_font_options) \
    X(pango_cairo_context_set_resolution) X(pango_cairo_create_layout) X(pango_cairo_show_layout)        \
    X(pango_context_get_metrics) X(pango_font_describe) X(pango_font_description_free)                  \
    X(pango_font_description_get_family) X(pango_font_description_new)                                  \
    X(pango_font_description_set_absolute_size) X(pango_font_description_set_family)                   \
    X(pango_font_description_set_style) X(pango_font_description_set_weight)                            \
    X(pango_font_metrics_get_ascent) X(pango_font_metrics_get_descent) X(pango_font_metrics_unref)      \
    X(pango_layout_context_changed) X(pango_layout_get_context) X(pango_layout_get_line_readonly)       \
    X(pango_layout_get_pixel_extents) X(pango_layout_set_attributes)                                    \
    X(pango_layout_set_font_description) X(pango_layout_set_text) X(g_object_unref)

struct Library {
#define LUMIVANE_PANGO_ENTRY(name) decltype(&::name) name = nullptr;
    LUMIVANE_PANGO_CALLS(LUMIVANE_PANGO_ENTRY)
#undef LUMIVANE_PANGO_ENTRY
};

// The soname opened; Pango and GObject come with it as its dependencies.
inline constexpr const char* kLibraryName = "libpangocairo-1.0.so.0";

// Loads the library once for the process (later calls give the same answer); raises
// EOutOfResources naming the library, why it did not load and the Debian package that provides it.
const Library& Lib();

}  // namespace vcl::graphics::pango
