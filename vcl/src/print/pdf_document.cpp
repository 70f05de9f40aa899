#include "print/pdf_document.hpp"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "util/opaque_pixels.hpp"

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

// Converts the visible source rectangle into an image surface of the same pixel size.
cairo_surface_t* CopyPixels(const DibView& image, int sx, int sy, int sw, int sh) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    cairo_surface_flush(s);
    unsigned char* out = cairo_image_surface_get_data(s);
    int outStride = cairo_image_surface_get_stride(s);
    int bytesPerPixel = image.bitCount / 8;
    for (int y = 0; y < sh; ++y) {
        const std::uint8_t* in = image.Row(sy + y) + static_cast<std::size_t>(sx) * bytesPerPixel;
        unsigned char* row = out + static_cast<std::size_t>(y) * outStride;
        // CAIRO_FORMAT_RGB24 is a 32-bit DIB's layout: a 32-bit row is copied as it is.
        if (bytesPerPixel == 4) {
            util::CopyOpaquePixels(in, row, static_cast<std::size_t>(sw));
            continue;
        }
        auto* pixels = reinterpret_cast<std::uint32_t*>(row);
        for (int x = 0; x < sw; ++x, in += bytesPerPixel)
            pixels[x] = std::uint32_t(in[2]) << 16 | std::uint32_t(in[1]) << 8 | in[0];
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// The visible source rectangle as a cairo image. CAIRO_FORMAT_RGB24 is the layout of a 32-bit
// DIB row (bytes B, G, R and one that cairo ignores), so a 32-bit picture is handed to cairo where
// it lies, the rows of a bottom-up one through a negative stride; a 24-bit one is converted.
// Either way the caller finishes the surface before the picture's memory may go.
cairo_surface_t* ImageOf(const DibView& image, int sx, int sy, int sw, int sh) {
    if (image.bitCount == 32) {
        const std::uint8_t* topLeft = image.Row(sy) + 4 * static_cast<std::size_t>(sx);
        const int stride = static_cast<int>(image.Stride());
        if (reinterpret_cast<std::uintptr_t>(topLeft) % 4 == 0) {
            cairo_surface_t* s = cairo_image_surface_create_for_data(
                const_cast<unsigned char*>(topLeft), CAIRO_FORMAT_RGB24, sw, sh, image.topDown ? stride : -stride);
            if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) return s;
            cairo_surface_destroy(s);
        }
    }
    return CopyPixels(image, sx, sy, sw, sh);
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
    cairo_surface_t* pixels = ImageOf(image, sx, sy, sw, sh);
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
    // The page keeps a snapshot of the image; finishing the image makes cairo copy the pixels
    // into it now, so the picture is not read after this returns.
    cairo_surface_finish(pixels);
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
