/*
 * Builds the file printer's settings from the environment and locale, and turns settings into a
 * Destination.
 */
#include "print/file_printer.hpp"

#include <cstdlib>

#include "print/paper_size.hpp"

namespace vcl::print {

FilePrinterSettings DefaultFilePrinterSettings() {
    FilePrinterSettings s;
    const char* path = std::getenv(kFilePrinterPathVariable);
    s.outputPath = path && *path ? path : kFilePrinterDefaultPath;
    PaperSize paper = LocalePaper();
    // The page is stored in dots, computed from the resolution set at this moment; changing dpiX
    // or dpiY afterwards means recomputing both sizes, or the paper's physical size changes.
    s.pageWidthDots = HundredthsMmToDots(paper.widthHundredthsMm, s.dpiX);
    s.pageHeightDots = HundredthsMmToDots(paper.heightHundredthsMm, s.dpiY);
    return s;
}

Destination MakeFileDestination(const FilePrinterSettings& settings) {
    Destination d;
    d.name = kFilePrinterName;
    d.kind = DestinationKind::File;
    d.state = "idle";
    d.page = PageGeometry::Borderless(settings.dpiX, settings.dpiY, settings.pageWidthDots,
                                      settings.pageHeightDots);
    d.outputPath = settings.outputPath;
    return d;
}

}  // namespace vcl::print
