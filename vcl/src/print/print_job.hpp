// One document on its way to a destination: pages drawn into a PDF document, the PDF streamed into
// the destination's sink, committed at the end or discarded on abort.
#pragma once

#include <memory>
#include <string>

#include "print/destination.hpp"
#include "print/pdf_document.hpp"
#include "print/print_sink.hpp"

namespace vcl::print {

class PrintJob {
public:
    // Opens the destination's sink and starts the first page; raises EPrinter when it cannot.
    PrintJob(const Destination& destination, const std::string& title);
    // With a sink of the caller's choosing (tests record what a document produces).
    PrintJob(const Destination& destination, const std::string& title, std::unique_ptr<PrintSink> sink);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    PdfDocument& Document() { return *document_; }
    const PageGeometry& Page() const { return document_->Page(); }

    // Finishes the document and delivers it; raises EPrinter (leaving nothing behind) when it cannot.
    void End();
    // Drops the document; nothing is delivered.
    void Abort() noexcept;

private:
    std::string printer_;
    std::unique_ptr<PrintSink> sink_;
    std::unique_ptr<PdfDocument> document_;
    bool open_ = false;
};

}  // namespace vcl::print
