// Submits the document to a spooler queue through the destination API. The PDF is collected while
// the pages are drawn and submitted as one job when the document ends: Create-Job, then the
// document (application/pdf) as its last document. If any step after the job exists fails, the job
// is cancelled, so nothing is left half-submitted. Discarding never contacts the spooler. The job asks
// for the media the pages were laid out on. Every request waits at most the destination's spooler
// timeout for an answer; a job whose document could not be delivered because the spooler stopped
// answering is cancelled when it answers again.
#pragma once

#include <functional>
#include <string>

#include "print/print_sink.hpp"

namespace vcl::print {

class CupsSink final : public PrintSink {
public:
    explicit CupsSink(const Destination& destination);

    // Checks that the spooler answers, knows the destination and that it accepts jobs.
    void Open(const std::string& title) override;
    bool Write(const unsigned char* data, std::size_t size) override;
    std::string WriteFailure() const override { return writeFailure_; }
    void Commit() override;
    void Discard() noexcept override;

    // Called in Commit once the job exists, before its document is sent: where a test stops the
    // spooler half-way through a job.
    static std::function<void(int jobId)> jobCreatedHook;

private:
    std::string Message(const std::string& what) const;

    std::string name_;
    std::string media_;
    int timeoutSeconds_;
    std::string title_;
    std::string document_;
    std::string writeFailure_;
};

}  // namespace vcl::print
