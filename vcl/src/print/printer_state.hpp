// TPrinter's state, shared by its implementation files (printer.cpp: the list and the document;
// printer_canvas.cpp: the canvas on the printer's device context).
#pragma once

#include <memory>
#include <vector>

#include "print/destinations.hpp"
#include "print/file_printer.hpp"
#include "print/print_job.hpp"
#include "vcl/Printers.hpp"

namespace vcl {

struct PrinterCanvasDelete {
    void operator()(TCanvas* canvas) const;
};

struct TPrinter::State {
    print::FilePrinterSettings filePrinter;
    print::DestinationList list;
    std::vector<AnsiString> names;
    bool enumerated = false;
    int index = -1;  // -1: the default printer
    int spoolerTimeout = print::kDefaultSpoolerTimeoutSeconds;

    AnsiString title;
    std::unique_ptr<print::PrintJob> job;
    bool aborted = false;
    int pageNumber = 0;

    HDC dc = nullptr;
    std::unique_ptr<TCanvas, PrinterCanvasDelete> canvas;

    void Enumerate();
    void EnsureEnumerated();
    int Selected();
    const print::Destination& Destination();
    // Points the device context at the selected printer's page and the document in progress.
    void SyncDC();
    // Binds the canvas to the device context again (after BeginDoc, EndDoc, Abort).
    void ResetCanvas();
};

}  // namespace vcl
