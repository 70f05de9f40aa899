/*
 * Streams a PDF document into a destination's sink and settles the outcome. The sink is opened
 * before the document is built, since the document's writer hands its bytes there. From then on
 * open_ says that the sink still awaits its end, which is a commit from End or a discard from
 * Abort.
 */
#include "print/print_job.hpp"

#include <utility>

#include "print/cups_sink.hpp"
#include "print/file_sink.hpp"
#include "vcl/System.hpp"

namespace vcl::print {

std::unique_ptr<PrintSink> MakeSink(const Destination& destination) {
    if (destination.kind == DestinationKind::Cups) return std::make_unique<CupsSink>(destination);
    return std::make_unique<FileSink>(destination.name, destination.outputPath);
}

PrintJob::PrintJob(const Destination& destination, const std::string& title)
    : PrintJob(destination, title, MakeSink(destination)) {}

PrintJob::PrintJob(const Destination& destination, const std::string& title, std::unique_ptr<PrintSink> sink)
    : printer_(destination.name), sink_(std::move(sink)) {
    const PageGeometry& page = destination.page;
    if (page.dpiX <= 0 || page.dpiY <= 0 || page.mediaWidth <= 0 || page.mediaHeight <= 0)
        throw EPrinter("Printer \"" + printer_ + "\": the page has no size");
    sink_->Open(title);
    open_ = true;
    // The raw pointer stays valid because sink_ is declared before document_, so the document is
    // destroyed first.
    PrintSink* out = sink_.get();
    document_ = std::make_unique<PdfDocument>(
        page, title, [out](const unsigned char* data, std::size_t size) { return out->Write(data, size); });
    std::string error = document_->Error();
    if (!error.empty()) {
        // The destructor does not run when a constructor throws, so the opened sink is discarded
        // here.
        Abort();
        throw EPrinter("Printer \"" + printer_ + "\": the document could not be started: " + error);
    }
}

PrintJob::~PrintJob() { Abort(); }

void PrintJob::End() {
    if (!open_) return;
    std::string reason;
    bool rendered = document_->Finish(reason);
    if (!rendered) {
        std::string why = sink_->WriteFailure();
        Abort();
        throw EPrinter(!why.empty() ? why
                                    : "Printer \"" + printer_ + "\": the document could not be produced: " + reason);
    }
    // Cleared before Commit, which cleans up after itself when it raises, so the destructor does
    // not discard as well.
    open_ = false;
    sink_->Commit();
}

void PrintJob::Abort() noexcept {
    // The document goes first: it drops its writer, so finishing it sends the sink nothing.
    if (document_) document_->Discard();
    if (open_) sink_->Discard();
    open_ = false;
}

}  // namespace vcl::print
