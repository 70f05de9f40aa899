// Printers: the printer object. It lists the printers (the spooler's destinations, then the
// built-in PDF file printer), selects one, and prints documents on it: BeginDoc, drawing on Canvas
// (whose Handle is the printer's device context) in printer dots, NewPage, EndDoc. Each document
// becomes one PDF that goes to the spooler queue as one job, or to the file printer's file.
//
// The default printer (PrinterIndex -1) is the spooler's default destination when a spooler
// answers and has one, else the file printer. The spooler is the one CUPS_SERVER (or the client
// configuration) names; the list is read when first needed and again on Refresh.
//
// The PDF file printer writes to $LUMIVANE_PRINT_FILE when that is set and not empty, else to
// ./lumivane-print.pdf, at 300 dpi on the locale's paper (A4, or Letter where the locale uses it),
// all of it printable; SetFilePrinter changes that. The file is replaced only when a document
// ends well.
//
// Failures raise EPrinter with a message that names the printer and the reason.
#pragma once

#include <memory>
#include <vector>

#include "vcl/Classes.hpp"
#include "vcl/Windows.hpp"

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

class TCanvas;

// Where the PDF file printer writes, and its page: the resolution and the page size in dots.
struct TFilePrinterSetup {
    AnsiString FileName;
    int XDpi = 300;
    int YDpi = 300;
    int PageWidth = 0;
    int PageHeight = 0;
};

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;  // aborts a document in progress
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    // Starts a document on the selected printer, on its first page. Raises EPrinter when already
    // printing, or when the printer cannot take a document (its spooler does not answer, its file
    // cannot be written).
    void BeginDoc();
    // Ends the document and delivers it: the job goes to the spooler, the file is written. Raises
    // EPrinter when that fails; nothing is left half-delivered. The printer is idle afterwards
    // either way.
    void EndDoc();
    // Drops the document in progress; nothing is delivered.
    void Abort();
    // Ends the current page and starts the next.
    void NewPage();

    bool Printing() const;
    bool Aborted() const;
    int PageNumber() const;

    // The printable area of the selected printer's page, in printer dots.
    int PageWidth();
    int PageHeight();

    // Draws on the current page; its Handle is the printer's device context.
    TCanvas* Canvas();
    // The printer's device context: GetDeviceCaps gives LOGPIXELSX/LOGPIXELSY (the resolution)
    // and HORZRES/VERTRES (PageWidth/PageHeight); StretchDIBits draws on the current page.
    HDC Handle();

    // The printers' names: the spooler's destinations, then the file printer (always last).
    const std::vector<AnsiString>& Printers();
    // The selected printer; reading gives the default printer's index while -1 is selected.
    int PrinterIndex();
    // -1 selects the default printer. Raises EPrinter while printing or for an index out of range.
    void SetPrinterIndex(int Value);
    // Reads the printer list again (keeps the selection by name when it is still there).
    void Refresh();
    // Index of the PDF file printer in Printers().
    int FilePrinterIndex();

    // The document's name: the job's title, the PDF's title.
    AnsiString Title() const;
    void SetTitle(const AnsiString& Value);

    // How long, in seconds, each request to the spooler waits for an answer (30 by default). A
    // spooler that does not answer in time raises EPrinter "... the print spooler at <where> did
    // not answer in <seconds> s"; a job it held by then is cancelled when it answers again. Raises
    // EPrinter for a value that is not positive.
    int SpoolerTimeout() const;
    void SetSpoolerTimeout(int Seconds);

    TFilePrinterSetup FilePrinter() const;
    // Raises EPrinter for a resolution or page size that is not positive, or while printing.
    void SetFilePrinter(const TFilePrinterSetup& Setup);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The process's printer object, created on first use and freed at exit.
TPrinter* Printer();
// Makes NewPrinter the process's printer object (taking it over) and returns the previous one,
// which the caller now owns (null if none was created yet).
TPrinter* SetPrinter(TPrinter* NewPrinter);

}  // namespace vcl
#pragma GCC visibility pop
