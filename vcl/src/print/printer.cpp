// TPrinter: the printer list, the selection, and the document lifecycle over a PrintJob. Drawing
// reaches the page through the printer's device context (print/printer_dc), which is attached to
// the job's document between BeginDoc and EndDoc.
#include <memory>
#include <utility>

#include "print/destinations.hpp"
#include "print/print_job.hpp"
#include "print/printer_dc.hpp"
#include "print/printer_state.hpp"
#include "vcl/Printers.hpp"

namespace vcl {

namespace {

[[noreturn]] void Fail(const char* message) { throw EPrinter(message); }

print::FilePrinterSettings ToSettings(const TFilePrinterSetup& s) {
    return {s.FileName, s.XDpi, s.YDpi, s.PageWidth, s.PageHeight};
}

}  // namespace

TClass TPrinter::StaticClass() {
    static const TMetaClass meta{"TPrinter", &TObject::StaticClass, "Printers", nullptr, {}, {}};
    return &meta;
}

TPrinter::TPrinter() : state_(std::make_unique<State>()) {
    state_->filePrinter = print::DefaultFilePrinterSettings();
}

// The job ends before the device context it draws through is deleted, and the canvas goes before
// the handle it was given.
TPrinter::~TPrinter() {
    if (state_->job) state_->job->Abort();
    state_->job.reset();
    state_->canvas.reset();
    if (state_->dc) print::DeletePrinterDC(state_->dc);
}

// Rebuilds names in step with list.items, so one index serves both. References into either are
// invalid afterwards.
void TPrinter::State::Enumerate() {
    list = print::ListDestinations(filePrinter, spoolerTimeout);
    names.clear();
    for (const print::Destination& d : list.items) names.emplace_back(d.name);
    enumerated = true;
}

void TPrinter::State::EnsureEnumerated() {
    if (!enumerated) Enumerate();
}

// A negative index stands for the default printer and is resolved on each call, so it follows the
// list's default after a new enumeration.
int TPrinter::State::Selected() {
    EnsureEnumerated();
    return index < 0 ? list.defaultIndex : index;
}

const print::Destination& TPrinter::State::Destination() { return list.items[Selected()]; }

// Brings the device context in line with the current state, creating it on first use and keeping
// the same handle from then on. During a job it takes the job's page and document. Otherwise it
// takes the selected printer's page and no document, and StretchDIBits then draws nothing.
void TPrinter::State::SyncDC() {
    const print::PageGeometry& page = job ? job->Page() : Destination().page;
    if (!dc) dc = print::CreatePrinterDC(page);
    if (print::PrinterDC* p = print::LookupPrinterDC(dc)) {
        p->SetPage(page);
        p->Attach(job ? &job->Document() : nullptr);
    }
}

void TPrinter::BeginDoc() {
    State& s = *state_;
    if (s.job) Fail("Printing in progress");
    print::Destination destination = s.Destination();
    destination.spoolerTimeoutSeconds = s.spoolerTimeout;  // as it is now, whenever the list was read
    // This raises when the sink or the document cannot start. The state is changed only
    // afterwards, so a failed start leaves the printer idle and free to try again.
    auto job = std::make_unique<print::PrintJob>(destination, s.title);
    s.job = std::move(job);
    s.aborted = false;
    s.pageNumber = 1;
    s.SyncDC();
    s.ResetCanvas();
}

void TPrinter::EndDoc() {
    State& s = *state_;
    if (!s.job) Fail("Printer is not currently printing");
    // Taking the job out of the state first makes SyncDC detach the document, and Printing is
    // already false if End raises. The local pointer then frees the job on either path.
    std::unique_ptr<print::PrintJob> job = std::move(s.job);
    s.SyncDC();  // detaches the document before it goes
    s.ResetCanvas();
    job->End();
}

void TPrinter::Abort() {
    State& s = *state_;
    if (!s.job) Fail("Printer is not currently printing");
    std::unique_ptr<print::PrintJob> job = std::move(s.job);
    s.SyncDC();
    s.ResetCanvas();
    // By now the device context no longer refers to the document, so the job can drop it.
    job->Abort();
    s.aborted = true;
}

void TPrinter::NewPage() {
    State& s = *state_;
    if (!s.job) Fail("Printer is not currently printing");
    s.job->Document().NewPage();
    ++s.pageNumber;
}

bool TPrinter::Printing() const { return state_->job != nullptr; }
bool TPrinter::Aborted() const { return state_->aborted; }
int TPrinter::PageNumber() const { return state_->job ? state_->pageNumber : 0; }

int TPrinter::PageWidth() {
    State& s = *state_;
    return s.job ? s.job->Page().printableWidth : s.Destination().page.printableWidth;
}

int TPrinter::PageHeight() {
    State& s = *state_;
    return s.job ? s.job->Page().printableHeight : s.Destination().page.printableHeight;
}

HDC TPrinter::Handle() {
    state_->SyncDC();
    return state_->dc;
}

const std::vector<AnsiString>& TPrinter::Printers() {
    state_->EnsureEnumerated();
    return state_->names;
}

int TPrinter::PrinterIndex() { return state_->Selected(); }

void TPrinter::SetPrinterIndex(int Value) {
    State& s = *state_;
    if (s.job) Fail("Printing in progress");
    s.EnsureEnumerated();
    // -1 is accepted and selects the default printer; with three printers the valid values are -1
    // to 2.
    if (Value < -1 || Value >= static_cast<int>(s.list.items.size())) Fail("Printer selected is not valid");
    s.index = Value;
    if (s.dc) s.SyncDC();
}

// Reads the list again and keeps the selection by name, since positions may shift: a printer at
// index 1 that is now third gets index 2. If the name is gone, or the default was in use, the
// index falls back to -1. When names repeat, the last match wins.
void TPrinter::Refresh() {
    State& s = *state_;
    if (s.job) Fail("Printing in progress");
    AnsiString selected = s.index >= 0 && s.enumerated ? s.names[s.index] : AnsiString();
    s.Enumerate();
    s.index = -1;
    for (int i = 0; !selected.IsEmpty() && i < static_cast<int>(s.names.size()); ++i)
        if (s.names[i] == selected) s.index = i;
    // Without a device context there is nothing to update; SyncDC gives a new one the right page
    // when it is first needed.
    if (s.dc) s.SyncDC();
}

// Relies on the file printer being the last item of the list, as SetFilePrinter does when it
// replaces that item.
int TPrinter::FilePrinterIndex() {
    state_->EnsureEnumerated();
    return static_cast<int>(state_->list.items.size()) - 1;
}

int TPrinter::SpoolerTimeout() const { return state_->spoolerTimeout; }

// Only stores the value: the next enumeration and the next BeginDoc use it, while a running job
// keeps the copy it started with.
void TPrinter::SetSpoolerTimeout(int Seconds) {
    if (Seconds <= 0) throw EPrinter("the print spooler's timeout must be a positive number of seconds");
    state_->spoolerTimeout = Seconds;
}

AnsiString TPrinter::Title() const { return state_->title; }
void TPrinter::SetTitle(const AnsiString& Value) { state_->title = Value; }

TFilePrinterSetup TPrinter::FilePrinter() const {
    const print::FilePrinterSettings& f = state_->filePrinter;
    return {f.outputPath, f.dpiX, f.dpiY, f.pageWidthDots, f.pageHeightDots};
}

void TPrinter::SetFilePrinter(const TFilePrinterSetup& Setup) {
    State& s = *state_;
    if (s.job) Fail("Printing in progress");
    if (Setup.XDpi <= 0 || Setup.YDpi <= 0 || Setup.PageWidth <= 0 || Setup.PageHeight <= 0)
        throw EPrinter(AnsiString("Printer \"") + print::kFilePrinterName + "\": the resolution and the page size must be positive");
    s.filePrinter = ToSettings(Setup);
    // Replaces the entry in place, so the queues are not listed again and the selected index still
    // holds. A list not yet read picks the settings up in Enumerate.
    if (s.enumerated) s.list.items.back() = print::MakeFileDestination(s.filePrinter);
    if (s.dc) s.SyncDC();
}

// The process's printer object. The handle tables outlive it (they are never destroyed), so its
// device context can still be freed at exit.
namespace {
std::unique_ptr<TPrinter>& GlobalPrinter() {
    static std::unique_ptr<TPrinter> printer;
    return printer;
}
}  // namespace

TPrinter* Printer() {
    auto& p = GlobalPrinter();
    if (!p) p = std::make_unique<TPrinter>();
    return p.get();
}

// Takes ownership of NewPrinter and passes the previous object, which may be null, to the caller.
// After a null NewPrinter, the next call to Printer creates a fresh object.
TPrinter* SetPrinter(TPrinter* NewPrinter) {
    auto& p = GlobalPrinter();
    TPrinter* previous = p.release();
    p.reset(NewPrinter);
    return previous;
}

}  // namespace vcl
