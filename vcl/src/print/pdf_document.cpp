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
#include "util/pixel_memory.hpp"

namespace vcl::print {

namespace {

// A copy of a source rectangle that a page shows, in CAIRO_FORMAT_RGB24 rows.
struct Picture {
    util::PixelMemory pixels;
    int width, height, stride;
};

const cairo_user_data_key_t kPictureKey{};

void FreePicture(void* picture) { delete static_cast<Picture*>(picture); }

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

// An image surface over the DIB's own rows, when cairo can read them where they are: 32-bit pixels
// of the default masks (bytes B, G, R and one that CAIRO_FORMAT_RGB24 ignores) in rows 4-byte
// aligned; a bottom-up DIB's rows with a negative stride. Null otherwise, and when cairo cannot
// make the surface.
cairo_surface_t* SurfaceOverDib(const graphics::DibFormat& format, const std::uint8_t* bits, int sx, int sy, int sw,
                                int sh) {
    if (!graphics::IsPlainRgb32(format) || reinterpret_cast<std::uintptr_t>(bits) % 4 != 0) return nullptr;
    const std::size_t rowBytes = graphics::DibRowBytes(format.width, format.bitCount);
    const int top = format.topDown ? sy : format.height - 1 - sy;  // the stored row shown first
    const int stride = format.topDown ? static_cast<int>(rowBytes) : -static_cast<int>(rowBytes);
    auto* first = const_cast<std::uint8_t*>(bits + rowBytes * static_cast<std::size_t>(top) + std::size_t(sx) * 4);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(first, CAIRO_FORMAT_RGB24, sw, sh, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// An image surface over the picture's rows that owns them: they go when cairo's last reference to
// the surface does, so cairo never reads memory that is gone, however long it keeps the surface.
// Null (the picture freed) when cairo cannot make the surface.
cairo_surface_t* SurfaceOwning(std::unique_ptr<Picture> picture) {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(picture->pixels.data(), CAIRO_FORMAT_RGB24,
                                                                   picture->width, picture->height, picture->stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kPictureKey, picture.get(), FreePicture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    picture.release();
    return surface;
}

// Shows all of picture (sw x sh pixels) on the destination rectangle in dots, its pixels scaled as
// blocks (no interpolation).
void Paint(cairo_t* cr, cairo_surface_t* picture, int sw, int sh, int dx, int dy, int dw, int dh) {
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
    // The pictures of the page being drawn (see DrawImage), held until the page is finished: the
    // page's recording keeps snapshots of them, and a surface let go while a snapshot of it lives
    // is first copied whole into fresh memory.
    std::vector<cairo_surface_t*> pagePictures;
    void ReleasePictures() {
        for (cairo_surface_t* picture : pagePictures) cairo_surface_destroy(picture);
        pagePictures.clear();  // keeps its capacity for the next page
    }
    // The document surface first: its cache of the pictures' snapshots goes with it, and the
    // pictures are then freed as they are, not copied whole (8 MB for a full-HD picture) to keep
    // snapshots alive that nobody will read.
    void Close() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
        cr = nullptr;
        surface = nullptr;
        ReleasePictures();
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
    cairo_->ReleasePictures();
    ++pages_;
}

bool PdfDocument::DrawImage(const graphics::DibFormat& format, const std::uint8_t* bits, int sx, int sy, int sw,
                            int sh, int dx, int dy, int dw, int dh) {
    if (!cairo_->cr || !bits || format.width <= 0 || format.height <= 0 || sw <= 0 || sh <= 0 || dw == 0 || dh == 0) return false;
    if (sx < 0 || sy < 0 || sw > format.width - sx || sh > format.height - sy) return false;
    // The caller may free or change the DIB as soon as this returns, but cairo reads the pixels
    // when the page is written. A page keeps a snapshot of each image it shows, and an image over
    // memory that is not cairo's copies itself into its snapshot when it is finished: rows that
    // cairo can read as they are are painted from where they are and copied that way, once,
    // before this returns. Others are first converted into a picture of the page's own, which
    // is held until the page is written: let go earlier, it would be copied once more.
    if (cairo_surface_t* borrowed = SurfaceOverDib(format, bits, sx, sy, sw, sh)) {
        Paint(cairo_->cr, borrowed, sw, sh, dx, dy, dw, dh);
        cairo_surface_finish(borrowed);  // the snapshot's copy; nothing reads the DIB after this
        cairo_surface_destroy(borrowed);
        return true;
    }
    cairo_surface_t* picture = nullptr;
    try {
        cairo_->pagePictures.reserve(cairo_->pagePictures.size() + 1);  // so that keeping it cannot fail
        std::unique_ptr<Picture> copy = CopyPicture(format, bits, sx, sy, sw, sh);
        if (copy) picture = SurfaceOwning(std::move(copy));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!picture) return false;
    cairo_->pagePictures.push_back(picture);
    Paint(cairo_->cr, picture, sw, sh, dx, dy, dw, dh);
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
