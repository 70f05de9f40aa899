/*
 * Presents a printed page as a device context. Capability queries are answered from the page
 * geometry, and bitmap calls are checked, translated and passed to the attached PDF document. The
 * free functions at the end tie such a context to a handle, and check its kind before treating it
 * as a printer's.
 */
#include "print/printer_dc.hpp"

#include <memory>

#include "dib/dib_header.hpp"
#include "print/pdf_document.hpp"

namespace vcl::print {

namespace {

// Tenths of a millimetre are too fine for HORZSIZE/VERTSIZE, which are whole millimetres.
int DotsToMm(int dots, int dpi) { return dpi > 0 ? static_cast<int>((dots * 254LL / dpi + 5) / 10) : 0; }

}  // namespace

int PrinterDC::GetDeviceCaps(int index) const {
    switch (index) {
        case TECHNOLOGY: return DT_RASPRINTER;
        case LOGPIXELSX: return page_.dpiX;
        case LOGPIXELSY: return page_.dpiY;
        case HORZRES: return page_.printableWidth;
        case VERTRES: return page_.printableHeight;
        // Whole millimetres, rounded to nearest: 2400 dots at 300 dpi give 2032 tenths, hence 203.
        case HORZSIZE: return DotsToMm(page_.printableWidth, page_.dpiX);
        case VERTSIZE: return DotsToMm(page_.printableHeight, page_.dpiY);
        case PHYSICALWIDTH: return page_.mediaWidth;
        case PHYSICALHEIGHT: return page_.mediaHeight;
        case PHYSICALOFFSETX: return page_.printableLeft;
        case PHYSICALOFFSETY: return page_.printableTop;
        case BITSPIXEL: return 24;
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHDIB;
        default: return 0;
    }
}

int PrinterDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                             int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                             UINT usage, DWORD rop) {
    if (!document_ || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || h.biPlanes != 1) return 0;
    if (h.biBitCount != 24 && h.biBitCount != 32) return 0;
    // A negative height marks top-down rows and is negated below; the lowest LONG is refused
    // because its negation would overflow.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == LONG(-2147483647 - 1)) return 0;
    if (srcWidth <= 0 || srcHeight <= 0) return 0;

    graphics::DibFormat dib;
    dib.width = h.biWidth;
    dib.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    dib.topDown = h.biHeight < 0;
    dib.bitCount = h.biBitCount;
    graphics::SetDefaultMasks(dib);

    // The page renderer counts source rows from the picture's top.
    int visibleY = dib.topDown ? ySrc : dib.height - ySrc - srcHeight;
    // For bottom-up rows ySrc counts from the picture's bottom, so it is flipped: with height 100,
    // ySrc 0 and srcHeight 30, visibleY is 70, the lowest 30 rows. DrawImage checks the bounds.
    bool drawn = document_->DrawImage(dib, static_cast<const std::uint8_t*>(bits), xSrc, visibleY, srcWidth,
                                      srcHeight, xDest, yDest, destWidth, destHeight);
    // Success reports the source rows used, not the destination height; 0 means nothing was drawn.
    return drawn ? srcHeight : 0;
}

HDC CreatePrinterDC(const print::PageGeometry& page) {
    return win32::RegisterDC(std::make_unique<PrinterDC>(page));
}

// The kind is tested before the cast, so an unknown handle or another kind of context gives null.
PrinterDC* LookupPrinterDC(HDC hdc) noexcept {
    win32::DeviceContext* dc = win32::LookupDC(hdc);
    return dc && dc->Kind() == win32::DCKind::Printer ? static_cast<PrinterDC*>(dc) : nullptr;
}

void DeletePrinterDC(HDC hdc) {
    if (LookupPrinterDC(hdc)) win32::UnregisterDC(hdc);
}

}  // namespace vcl::print
