#include "print/pdf_document.hpp"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace vcl::print {

struct PdfDocument::Cairo {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    ~Cairo() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }
};

namespace {

cairo_status_t WriteToWriter(void* closure, const unsigned char* data, unsigned int length) {
    auto* writer = static_cast<PdfDocument::Writer*>(closure);
    if (!*writer) return CAIRO_STATUS_SUCCESS;
    return (*writer)(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Copies the visible source rectangle into an image surface of the same pixel size.
cairo_surface_t* CopyPixels(const DibView& image, int sx, int sy, int sw, int sh) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    cairo_surface_flush(s);
    unsigned char* out = cairo_image_surface_get_data(s);
    int outStride = cairo_image_surface_get_stride(s);
    int bytesPerPixel = image.bitCount / 8;
    for (int y = 0; y < sh; ++y) {
        const std::uint8_t* in = image.Row(sy + y) + static_cast<std::size_t>(sx) * bytesPerPixel;
        auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * outStride);
        for (int x = 0; x < sw; ++x, in += bytesPerPixel)
            row[x] = std::uint32_t(in[2]) << 16 | std::uint32_t(in[1]) << 8 | in[0];
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

PdfDocument::PdfDocument(const PageGeometry& page, const std::string& title, Writer writer)
    : page_(page), writer_(std::move(writer)), cairo_(std::make_unique<Cairo>()) {
    double widthPt = page_.mediaWidth * 72.0 / page_.dpiX;
    double heightPt = page_.mediaHeight * 72.0 / page_.dpiY;
    cairo_->surface = cairo_pdf_surface_create_for_stream(WriteToWriter, &writer_, widthPt, heightPt);
    if (!title.empty()) cairo_pdf_surface_set_metadata(cairo_->surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(cairo_->surface, CAIRO_PDF_METADATA_CREATOR, "Lumivane VCL35");
    cairo_->cr = cairo_create(cairo_->surface);
    // One unit is one printer dot; the origin is the printable area's top-left corner.
    cairo_scale(cairo_->cr, 72.0 / page_.dpiX, 72.0 / page_.dpiY);
    cairo_translate(cairo_->cr, page_.printableLeft, page_.printableTop);
}

PdfDocument::~PdfDocument() {
    if (!finished_) Discard();
}

std::string PdfDocument::Error() const {
    cairo_status_t st = cairo_surface_status(cairo_->surface);
    if (st == CAIRO_STATUS_SUCCESS) st = cairo_status(cairo_->cr);
    return st == CAIRO_STATUS_SUCCESS ? std::string() : std::string(cairo_status_to_string(st));
}

void PdfDocument::NewPage() {
    cairo_show_page(cairo_->cr);
    ++pages_;
}

bool PdfDocument::DrawImage(const DibView& image, int sx, int sy, int sw, int sh, int dx, int dy,
                            int dw, int dh) {
    if (!image.Valid() || sw <= 0 || sh <= 0 || dw == 0 || dh == 0) return false;
    if (sx < 0 || sy < 0 || sw > image.width - sx || sh > image.height - sy) return false;
    cairo_surface_t* pixels = CopyPixels(image, sx, sy, sw, sh);
    if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pixels);
        return false;
    }
    cairo_t* cr = cairo_->cr;
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, dw, dh);
    cairo_clip(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, static_cast<double>(dw) / sw, static_cast<double>(dh) / sh);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pixels);
    return true;
}

void PdfDocument::FillRect(int x, int y, int w, int h, unsigned rgb) {
    cairo_t* cr = cairo_->cr;
    cairo_save(cr);
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool PdfDocument::Finish(std::string& reason) {
    finished_ = true;
    cairo_show_page(cairo_->cr);
    cairo_surface_finish(cairo_->surface);
    reason = Error();
    return reason.empty();
}

void PdfDocument::Discard() {
    finished_ = true;
    writer_ = nullptr;
    cairo_surface_finish(cairo_->surface);
}

}  // namespace vcl::print
