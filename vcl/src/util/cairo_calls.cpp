// libcairo, loaded when a program first draws with it. VCL35 draws with cairo only for GDI work on
// canvases, bitmaps and printed pages, and a program whose first frame is OpenGL alone never
// calls it before that frame: linked, libcairo and the libraries it brings (pixman, fontconfig,
// freetype, libpng, brotli, the X render libraries) would be mapped and relocated at every
// start, about two milliseconds before main(). So VCL35 does not link it: these definitions of
// the calls the layers make stand in for libcairo's own (hidden, like every symbol of VCL35's
// layers, so that a program or library that links cairo itself keeps its own), and each forwards
// to the loaded library. Pango, dlopen()ed for text, finds the same libcairo already loaded.
//
// A call that the layers start to make needs its line here too; VCL35 is linked with
// --no-undefined, so a missing one fails the build.
#include <cairo-pdf.h>
#include <cairo.h>

#include <string>

#include "util/loaded_library.hpp"
#include "vcl/System.hpp"

namespace {

constexpr const char kLibraryName[] = "libcairo.so.2";
constexpr const char kPackage[] = "libcairo2";

#define LUMIVANE_CAIRO_CALLS(X)      \
    X(clip)                          \
    X(create)                        \
    X(destroy)                       \
    X(fill)                          \
    X(font_options_create)           \
    X(font_options_destroy)          \
    X(font_options_set_antialias)    \
    X(font_options_set_hint_metrics) \
    X(format_stride_for_width)       \
    X(get_source)                    \
    X(image_surface_create)          \
    X(image_surface_create_for_data) \
    X(move_to)                       \
    X(paint)                         \
    X(pattern_set_extend)            \
    X(pattern_set_filter)            \
    X(pdf_surface_create_for_stream) \
    X(pdf_surface_set_metadata)      \
    X(rectangle)                     \
    X(restore)                       \
    X(save)                          \
    X(scale)                         \
    X(set_antialias)                 \
    X(set_source_rgb)                \
    X(set_source_surface)            \
    X(show_page)                     \
    X(status)                        \
    X(status_to_string)              \
    X(surface_destroy)               \
    X(surface_finish)                \
    X(surface_flush)                 \
    X(surface_set_user_data)         \
    X(surface_status)                \
    X(translate)

struct CairoCalls {
#define LUMIVANE_CAIRO_ENTRY(name) decltype(&::cairo_##name) name = nullptr;
    LUMIVANE_CAIRO_CALLS(LUMIVANE_CAIRO_ENTRY)
#undef LUMIVANE_CAIRO_ENTRY
    std::string failure;  // empty when the library loaded with every call
};

// Never unloaded: surfaces may outlive every user of VCL35 (a program's own, at exit).
CairoCalls* LoadOnce() {
    auto* calls = new CairoCalls;
    void* handle = vcl::util::OpenForGood(kLibraryName, kPackage, calls->failure);
    if (!handle) return calls;
    std::string missing;
#define LUMIVANE_CAIRO_RESOLVE(name) \
    calls->name = reinterpret_cast<decltype(&::cairo_##name)>(vcl::util::FindCall(handle, "cairo_" #name, missing));
    LUMIVANE_CAIRO_CALLS(LUMIVANE_CAIRO_RESOLVE)
#undef LUMIVANE_CAIRO_RESOLVE
    if (!missing.empty()) calls->failure = vcl::util::LacksCalls(kLibraryName, kPackage, missing);
    return calls;
}

const CairoCalls& Calls() {
    static CairoCalls* calls = LoadOnce();
    if (!calls->failure.empty()) throw vcl::EOutOfResources("Out of system resources: no drawing: " + calls->failure);
    return *calls;
}

}  // namespace

extern "C" {

void cairo_clip(cairo_t* cr) { Calls().clip(cr); }
cairo_t* cairo_create(cairo_surface_t* target) { return Calls().create(target); }
void cairo_destroy(cairo_t* cr) { Calls().destroy(cr); }
void cairo_fill(cairo_t* cr) { Calls().fill(cr); }
cairo_font_options_t* cairo_font_options_create() { return Calls().font_options_create(); }
void cairo_font_options_destroy(cairo_font_options_t* options) { Calls().font_options_destroy(options); }
void cairo_font_options_set_antialias(cairo_font_options_t* options, cairo_antialias_t antialias) {
    Calls().font_options_set_antialias(options, antialias);
}
void cairo_font_options_set_hint_metrics(cairo_font_options_t* options, cairo_hint_metrics_t hint_metrics) {
    Calls().font_options_set_hint_metrics(options, hint_metrics);
}
int cairo_format_stride_for_width(cairo_format_t format, int width) {
    return Calls().format_stride_for_width(format, width);
}
cairo_pattern_t* cairo_get_source(cairo_t* cr) { return Calls().get_source(cr); }
cairo_surface_t* cairo_image_surface_create(cairo_format_t format, int width, int height) {
    return Calls().image_surface_create(format, width, height);
}
cairo_surface_t* cairo_image_surface_create_for_data(unsigned char* data, cairo_format_t format, int width, int height,
                                                     int stride) {
    return Calls().image_surface_create_for_data(data, format, width, height, stride);
}
void cairo_move_to(cairo_t* cr, double x, double y) { Calls().move_to(cr, x, y); }
void cairo_paint(cairo_t* cr) { Calls().paint(cr); }
void cairo_pattern_set_extend(cairo_pattern_t* pattern, cairo_extend_t extend) {
    Calls().pattern_set_extend(pattern, extend);
}
void cairo_pattern_set_filter(cairo_pattern_t* pattern, cairo_filter_t filter) {
    Calls().pattern_set_filter(pattern, filter);
}
cairo_surface_t* cairo_pdf_surface_create_for_stream(cairo_write_func_t write_func, void* closure,
                                                     double width_in_points, double height_in_points) {
    return Calls().pdf_surface_create_for_stream(write_func, closure, width_in_points, height_in_points);
}
void cairo_pdf_surface_set_metadata(cairo_surface_t* surface, cairo_pdf_metadata_t metadata, const char* utf8) {
    Calls().pdf_surface_set_metadata(surface, metadata, utf8);
}
void cairo_rectangle(cairo_t* cr, double x, double y, double width, double height) {
    Calls().rectangle(cr, x, y, width, height);
}
void cairo_restore(cairo_t* cr) { Calls().restore(cr); }
void cairo_save(cairo_t* cr) { Calls().save(cr); }
void cairo_scale(cairo_t* cr, double sx, double sy) { Calls().scale(cr, sx, sy); }
void cairo_set_antialias(cairo_t* cr, cairo_antialias_t antialias) { Calls().set_antialias(cr, antialias); }
void cairo_set_source_rgb(cairo_t* cr, double red, double green, double blue) {
    Calls().set_source_rgb(cr, red, green, blue);
}
void cairo_set_source_surface(cairo_t* cr, cairo_surface_t* surface, double x, double y) {
    Calls().set_source_surface(cr, surface, x, y);
}
void cairo_show_page(cairo_t* cr) { Calls().show_page(cr); }
cairo_status_t cairo_status(cairo_t* cr) { return Calls().status(cr); }
const char* cairo_status_to_string(cairo_status_t status) { return Calls().status_to_string(status); }
void cairo_surface_destroy(cairo_surface_t* surface) { Calls().surface_destroy(surface); }
void cairo_surface_finish(cairo_surface_t* surface) { Calls().surface_finish(surface); }
void cairo_surface_flush(cairo_surface_t* surface) { Calls().surface_flush(surface); }
cairo_status_t cairo_surface_set_user_data(cairo_surface_t* surface, const cairo_user_data_key_t* key, void* user_data,
                                           cairo_destroy_func_t destroy) {
    return Calls().surface_set_user_data(surface, key, user_data, destroy);
}
cairo_status_t cairo_surface_status(cairo_surface_t* surface) { return Calls().surface_status(surface); }
void cairo_translate(cairo_t* cr, double tx, double ty) { Calls().translate(cr, tx, ty); }

}  // extern "C"
