#include "print/pdf_document.hpp"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "dib/dib_pixels.hpp"

namespace vcl::print {

namespace {

// A copy of the visible source rectangle of a DIB, as an image surface in CAIRO_FORMAT_RGB24 (words
// 0x00RRGGBB) whose memory cairo owns; null when cairo cannot make it. cairo's own memory, because
// of what cairo does when a picture goes: a page keeps a snapshot of each image it shows, and an
// image that goes while its snapshot lives hands the snapshot its memory if cairo owns it, but
// copies itself whole into fresh memory for it otherwise (8 MB at full HD, for nobody to read:
// the snapshot goes with the image).
cairo_surface_t* CopyPicture(const graphics::DibFormat& format, const std::uint8_t* bits, int sx, int sy, int sw,
                             int sh) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        return nullptr;
    }
    std::uint8_t* rows = cairo_image_surface_get_data(picture);
    const std::size_t stride = static_cast<std::size_t>(cairo_image_surface_get_stride(picture));
    const std::size_t rowBytes = graphics::DibRowBytes(format.width, format.bitCount);
    for (int y = 0; y < sh; ++y) {
        const int visible = sy + y, stored = format.topDown ? visible : format.height - 1 - visible;
        graphics::UnpackDibSpan(format, bits + rowBytes * static_cast<std::size_t>(stored), sx, sw,
                                reinterpret_cast<graphics::Pixel*>(rows + static_cast<std::size_t>(y) * stride));
    }
    cairo_surface_mark_dirty(picture);
    return picture;
}

}  // namespace

// The PDF on its way to the writer: cairo's pieces gathered into blocks of kWriteSize, and pieces
// of that size or more met between blocks passed on as they are. After a failed write nothing more is passed on.
struct PdfDocument::Output {
    Writer writer;  // null once the document is dropped
    std::vector<unsigned char> pending;
    bool failed = false;

    explicit Output(Writer w) : writer(std::move(w)) { pending.reserve(kWriteSize); }

    bool Pass(const unsigned char* data, std::size_t size) {
        if (!failed && writer) failed = !writer(data, size);
        return !failed;
    }
    bool Flush() {
        const bool passed = pending.empty() || Pass(pending.data(), pending.size());
        pending.clear();
        return passed;
    }
    bool Append(const unsigned char* data, std::size_t size) {
        if (failed) return false;
        if (pending.empty() && size >= kWriteSize) return Pass(data, size);
        const std::size_t taken = std::min(kWriteSize - pending.size(), size);
        pending.insert(pending.end(), data, data + taken);
        if (pending.size() < kWriteSize) return true;
        return Flush() && Append(data + taken, size - taken);  // the rest fits or passes whole
    }
    // Cairo is told every piece was taken, even after a failed write: cairo's own paths for a
    // stream that fails leave some of its objects unfreed when the document is then finished or
    // dropped. The failure is this side's to report (Finish), and nothing more reaches the writer.
    static cairo_status_t FromCairo(void* closure, const unsigned char* data, unsigned int length) {
        static_cast<Output*>(closure)->Append(data, length);
        return CAIRO_STATUS_SUCCESS;
    }
};

struct PdfDocument::Cairo {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    void Close() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
        cr = nullptr;
        surface = nullptr;
    }
    ~Cairo() { Close(); }
};

PdfDocument::PdfDocument(const PageGeometry& page, const std::string& title, Writer writer)
    : page_(page), output_(std::make_unique<Output>(std::move(writer))), cairo_(std::make_unique<Cairo>()) {
    double widthPt = page_.mediaWidth * 72.0 / page_.dpiX;
    double heightPt = page_.mediaHeight * 72.0 / page_.dpiY;
    cairo_->surface = cairo_pdf_surface_create_for_stream(Output::FromCairo, output_.get(), widthPt, heightPt);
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
    if (!cairo_->surface) return {};  // finished: Finish() said how it went
    if (output_->failed) return cairo_status_to_string(CAIRO_STATUS_WRITE_ERROR);
    cairo_status_t st = cairo_surface_status(cairo_->surface);
    if (st == CAIRO_STATUS_SUCCESS) st = cairo_status(cairo_->cr);
    return st == CAIRO_STATUS_SUCCESS ? std::string() : std::string(cairo_status_to_string(st));
}

void PdfDocument::NewPage() {
    if (!cairo_->cr) return;  // finished or dropped: nothing is drawn any more
    cairo_show_page(cairo_->cr);
    ++pages_;
}

bool PdfDocument::DrawImage(const graphics::DibFormat& format, const std::uint8_t* bits, int sx, int sy, int sw,
                            int sh, int dx, int dy, int dw, int dh) {
    if (!cairo_->cr || !bits || format.width <= 0 || format.height <= 0 || sw <= 0 || sh <= 0 || dw == 0 || dh == 0) return false;
    if (sx < 0 || sy < 0 || sw > format.width - sx || sh > format.height - sy) return false;
    // The caller may free the DIB as soon as this returns, but cairo reads the pixels when the
    // page is written: the page gets a copy, which the page's snapshot of it takes over when it
    // is let go below (see CopyPicture).
    cairo_surface_t* picture = CopyPicture(format, bits, sx, sy, sw, sh);
    if (!picture) return false;
    cairo_t* cr = cairo_->cr;
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, dw, dh);
    cairo_clip(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, static_cast<double>(dw) / sw, static_cast<double>(dh) / sh);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(picture);
    return true;
}

void PdfDocument::FillRect(int x, int y, int w, int h, unsigned rgb) {
    cairo_t* cr = cairo_->cr;
    if (!cr) return;
    cairo_save(cr);
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool PdfDocument::Finish(std::string& reason) {
    if (!cairo_->cr) {
        reason = "the document was already ended";
        return false;
    }
    finished_ = true;
    cairo_show_page(cairo_->cr);
    cairo_surface_finish(cairo_->surface);
    reason = Error();
    const bool written = output_->Flush() && !output_->failed;
    if (!written && reason.empty()) reason = cairo_status_to_string(CAIRO_STATUS_WRITE_ERROR);
    cairo_->Close();
    return reason.empty();
}

void PdfDocument::Discard() {
    finished_ = true;
    output_->writer = nullptr;
    output_->pending.clear();
    if (cairo_->surface) cairo_surface_finish(cairo_->surface);
    cairo_->Close();
}

}  // namespace vcl::print
