// Printer device contexts: an HDC whose drawing lands on the current page of a print document.
// GetDeviceCaps reports the printer's resolution and page; StretchDIBits places a DIB on the page.
// Between documents the DC still answers GetDeviceCaps (applications size their output before
// BeginDoc), but draws nothing.
#pragma once

#include "print/page_geometry.hpp"
#include "vcl/Windows.hpp"
#include "win32/dc.hpp"

namespace vcl::print {

class PdfDocument;

// The printer's kind of DC, registered in win32's handle table like the DCs of win32's own kinds.
class PrinterDC final : public win32::DeviceContext {
public:
    explicit PrinterDC(const PageGeometry& page) : page_(page) {}

    win32::DCKind Kind() const override { return win32::DCKind::Printer; }
    int GetDeviceCaps(int index) const override;

    // Accepts uncompressed 24- and 32-bit DIBs (BI_RGB), bottom-up or top-down, with DIB_RGB_COLORS
    // and SRCCOPY. As in Win32, the source rectangle of a bottom-up DIB is measured from its
    // lower-left corner, of a top-down one from its upper-left. A negative destination width or
    // height mirrors; negative source extents are refused. Returns the scan lines drawn (the source
    // height), or 0 when nothing was drawn (no document, unsupported DIB, bad rectangle).
    int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                      int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                      DWORD rop) override;

    const PageGeometry& Page() const { return page_; }
    void SetPage(const PageGeometry& page) { page_ = page; }
    // The document being drawn, or null between documents. Not owned.
    void Attach(PdfDocument* document) { document_ = document; }

private:
    PageGeometry page_;
    PdfDocument* document_ = nullptr;
};

// A new printer DC in the handle table; DeletePrinterDC (or DeleteDC) frees it.
HDC CreatePrinterDC(const PageGeometry& page);
// The live printer DC behind hdc, or null (not live, or a DC of another kind).
PrinterDC* LookupPrinterDC(HDC hdc) noexcept;
void DeletePrinterDC(HDC hdc);

}  // namespace vcl::print
