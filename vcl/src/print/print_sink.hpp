// Where a finished document goes. A sink is opened when the document starts, receives the PDF as
// it is produced, and then either commits it (the file appears, the job is submitted) or discards
// it (nothing is left behind). Failures raise EPrinter naming the printer and the reason.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "print/destination.hpp"

namespace vcl::print {

class PrintSink {
public:
    virtual ~PrintSink() = default;

    // Called once before any data; raises EPrinter when the document cannot be started.
    virtual void Open(const std::string& title) = 0;
    // Returns false on failure and keeps the reason (see WriteFailure).
    virtual bool Write(const unsigned char* data, std::size_t size) = 0;
    // Why a Write failed, as a complete message naming the printer; empty if none did.
    virtual std::string WriteFailure() const = 0;
    // Delivers the whole document; raises EPrinter (and leaves nothing behind) when it cannot.
    virtual void Commit() = 0;
    // Drops the document. Never raises.
    virtual void Discard() noexcept = 0;
};

// The sink for a destination: the spooler for its queues, a file for the file printer.
std::unique_ptr<PrintSink> MakeSink(const Destination& destination);

}  // namespace vcl::print
