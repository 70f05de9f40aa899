// Writes the document to a file atomically: into a temporary file in the target's folder, renamed
// over the target when the document is complete. A failure leaves any existing file untouched.
#pragma once

#include <string>

#include "print/print_sink.hpp"

namespace vcl::print {

class FileSink final : public PrintSink {
public:
    FileSink(std::string printerName, std::string path);
    ~FileSink() override;

    void Open(const std::string& title) override;
    bool Write(const unsigned char* data, std::size_t size) override;
    std::string WriteFailure() const override;
    void Commit() override;
    void Discard() noexcept override;

private:
    std::string Message(const std::string& what, int err) const;

    std::string printer_;
    std::string path_;
    std::string temp_;
    int fd_ = -1;
    int writeErrno_ = 0;
};

}  // namespace vcl::print
