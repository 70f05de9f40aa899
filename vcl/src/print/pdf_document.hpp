// Renders a document's pages with cairo as one PDF, in printer dots: one unit is one dot at the
// page's resolution (the PDF surface is scaled by 72/dpi), and (0, 0) is the top-left corner of the
// printable area. The PDF's bytes go to a writer in pieces of at least kWriteSize bytes (but the
// last): cairo hands its output on in the small pieces it formats, a few bytes of page operators
// at a time, and a writer that makes each piece a system call would pay for hundreds a page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dib/dib_header.hpp"
#include "print/page_geometry.hpp"

namespace vcl::print {

class PdfDocument {
public:
    // Receives the PDF in pieces; returns false to fail the document (the writer keeps the reason).
    using Writer = std::function<bool(const unsigned char* data, std::size_t size)>;
    static constexpr std::size_t kWriteSize = 64 * 1024;

    // Starts the document on its first page. Check Error() afterwards.
    PdfDocument(const PageGeometry& page, const std::string& title, Writer writer);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    const PageGeometry& Page() const { return page_; }
    int PageCount() const { return pages_; }

    // Ends the current page and starts the next.
    void NewPage();

    // Places the source rectangle (sx, sy, sw, sh) of a DIB's picture (its format and packed rows,
    // in either order), counted from its top-left pixel,
    // onto the destination rectangle (dx, dy, dw, dh) in dots; a negative dw or dh mirrors. The
    // pixels are embedded once, at their own resolution, and scaled by the page's transformation
    // with nearest-neighbour filtering (no /Interpolate), so an enlarged picture prints as sharp
    // blocks of its pixels, the way a printer stretches a bitmap, instead of a viewer-dependent blur.
    // Returns false, drawing nothing, for an empty or out-of-bounds rectangle or an unusable picture.
    bool DrawImage(const graphics::DibFormat& format, const std::uint8_t* bits, int sx, int sy, int sw, int sh,
                   int dx, int dy, int dw, int dh);

    // Fills a rectangle in dots with an RGB colour (0xRRGGBB).
    void FillRect(int x, int y, int w, int h, unsigned rgb);

    // Ends the last page and the document. Returns false and sets `reason` if cairo or the writer
    // failed at any point.
    bool Finish(std::string& reason);

    // Drops the document: nothing more reaches the writer.
    void Discard();

    // Empty while the document is healthy, else what went wrong.
    std::string Error() const;

private:
    struct Cairo;
    struct Output;
    PageGeometry page_;
    std::unique_ptr<Output> output_;
    bool finished_ = false;
    int pages_ = 1;
    std::unique_ptr<Cairo> cairo_;
};

}  // namespace vcl::print
