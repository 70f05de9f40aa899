#include "print/pdf_document.hpp"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "graphics/dib_pixels.hpp"
#include "util/pixel_memory.hpp"

namespace vcl::print {

namespace {

// A copy of a source rectangle that a page shows.
struct Picture {
    util::PixelMemory pixels;  // CAIRO_FORMAT_RGB24 rows
    int width, height, stride;
};

cairo_status_t WriteToWriter(void* closure, const unsigned char* data, unsigned int length) {
    auto* writer = static_cast<PdfDocument::Writer*>(closure);
    if (!*writer) return CAIRO_STATUS_SUCCESS;
    return (*writer)(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Copies the visible source rectangle of a DIB into a picture in CAIRO_FORMAT_RGB24, whose words
// are Pixels (0x00RRGGBB).
std::unique_ptr<Picture> CopyPicture(const graphics::DibFormat& format, const std::uint8_t* bits, int sx, int sy,
                                     int sw, int sh) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, sw);
    if (stride <= 0) return nullptr;
    auto picture = std::make_unique<Picture>(Picture{
        util::PixelMemory(static_cast<std::size_t>(stride) * static_cast<std::size_t>(sh)), sw, sh, stride});
    const std::size_t rowBytes = graphics::DibRowBytes(format.width, format.bitCount);
    for (int y = 0; y < sh; ++y) {
        const int visible = sy + y, stored = format.topDown ? visible : format.height - 1 - visible;
        graphics::UnpackDibSpan(format, bits + rowBytes * static_cast<std::size_t>(stored), sx, sw,
                                reinterpret_cast<graphics::Pixel*>(picture->pixels.data() + static_cast<std::size_t>(y) * stride));
    }
    return picture;
}

// A picture as cairo reads it, whenever it does (a raster-source pattern's callbacks).
cairo_surface_t* AcquirePicture(cairo_pattern_t*, void* data, cairo_surface_t*, const cairo_rectangle_int_t*) {
    const auto* p = static_cast<const Picture*>(data);
    return cairo_image_surface_create_for_data(p->pixels.data(), CAIRO_FORMAT_RGB24, p->width, p->height, p->stride);
}
void ReleasePicture(cairo_pattern_t*, void*, cairo_surface_t* surface) { cairo_surface_destroy(surface); }

}  // namespace

struct PdfDocument::Cairo {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // The pictures placed on the pages (see DrawImage). Members go after the destructor's body,
    // so these outlive the document that reads them.
    std::vector<std::unique_ptr<Picture>> pictures;
    ~Cairo() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }
};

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

bool PdfDocument::DrawImage(const graphics::DibFormat& format, const std::uint8_t* bits, int sx, int sy, int sw,
                            int sh, int dx, int dy, int dw, int dh) {
    if (!bits || format.width <= 0 || format.height <= 0 || sw <= 0 || sh <= 0 || dw == 0 || dh == 0) return false;
    if (sx < 0 || sy < 0 || sw > format.width - sx || sh > format.height - sy) return false;
    // The caller may free the DIB as soon as this returns, but cairo reads the pixels only when
    // the document is finished: the page gets a copy, which the document keeps. It reaches cairo
    // as a raster source, which cairo reads when it needs the pixels; an image surface would get
    // a snapshot that copies it all again when the surface goes.
    std::unique_ptr<Picture> picture;
    try {
        cairo_->pictures.reserve(cairo_->pictures.size() + 1);  // so that keeping it cannot fail
        picture = CopyPicture(format, bits, sx, sy, sw, sh);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!picture) return false;
    cairo_pattern_t* source = cairo_pattern_create_raster_source(picture.get(), CAIRO_CONTENT_COLOR, sw, sh);
    cairo_raster_source_pattern_set_acquire(source, AcquirePicture, ReleasePicture);
    cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_NONE);
    if (cairo_pattern_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(source);
        return false;
    }
    cairo_->pictures.push_back(std::move(picture));
    cairo_t* cr = cairo_->cr;
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, dw, dh);
    cairo_clip(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, static_cast<double>(dw) / sw, static_cast<double>(dh) / sh);
    cairo_set_source(cr, source);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(source);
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
