// Writes the document to a file the way the platform writes every file (util/atomic_file.hpp):
// replaced when the document is complete, a failure leaving any existing file untouched; a link
// followed, a device written in place.
#pragma once

#include <string>

#include "print/print_sink.hpp"
#include "util/atomic_file.hpp"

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
    util::AtomicFile file_;
    int writeErrno_ = 0;
};

}  // namespace vcl::print
