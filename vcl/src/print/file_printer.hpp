// The built-in PDF file printer: always present, last in the printer list, and the default printer
// when no spooler answers or the spooler has no default. It writes each document as one PDF file.
//
// Defaults: output to $LUMIVANE_PRINT_FILE when set and not empty, else ./lumivane-print.pdf (in the
// current folder); 300 dpi; the locale's paper (A4, or US Letter where the locale uses it), with no
// margins, so the whole sheet is printable.
#pragma once

#include <string>

#include "print/destination.hpp"

namespace vcl::print {

inline constexpr const char* kFilePrinterName = "PDF File";
inline constexpr const char* kFilePrinterPathVariable = "LUMIVANE_PRINT_FILE";
inline constexpr const char* kFilePrinterDefaultPath = "lumivane-print.pdf";
inline constexpr int kFilePrinterDefaultDpi = 300;

struct FilePrinterSettings {
    std::string outputPath;
    int dpiX = kFilePrinterDefaultDpi;
    int dpiY = kFilePrinterDefaultDpi;
    int pageWidthDots = 0;
    int pageHeightDots = 0;
};

FilePrinterSettings DefaultFilePrinterSettings();

Destination MakeFileDestination(const FilePrinterSettings& settings);

}  // namespace vcl::print
