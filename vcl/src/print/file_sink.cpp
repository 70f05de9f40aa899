/*
 * Writes a document to one path, holding back the first write error until Commit. Open must come
 * first, as it clears the previous error; Write then reports failure by returning false, and
 * Commit or WriteFailure puts it into words.
 */
#include "print/file_sink.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include "vcl/System.hpp"

namespace vcl::print {

FileSink::FileSink(std::string printerName, std::string path)
    : printer_(std::move(printerName)), path_(std::move(path)) {}

FileSink::~FileSink() { Discard(); }

std::string FileSink::Message(const std::string& what, int err) const {
    return "Printer \"" + printer_ + "\": cannot " + what + " \"" + path_ + "\": " + std::strerror(err);
}

std::string FileSink::WriteFailure() const {
    return writeErrno_ ? Message("write", writeErrno_) : std::string();
}

void FileSink::Open(const std::string&) {
    if (path_.empty()) throw EPrinter("Printer \"" + printer_ + "\": no output file is set");
    writeErrno_ = 0;
    if (int err = file_.Open(path_)) throw EPrinter(Message("write", err));
}

bool FileSink::Write(const unsigned char* data, std::size_t size) {
    if (writeErrno_) return false;
    writeErrno_ = file_.Write(data, size);
    return writeErrno_ == 0;
}

void FileSink::Commit() {
    // After a failed write the file is not committed, and the earlier error is the one reported.
    int err = writeErrno_ ? writeErrno_ : file_.Commit();
    // Runs before the throw, so the file is discarded on both outcomes.
    file_.Discard();
    if (err) throw EPrinter(Message("write", err));
}

void FileSink::Discard() noexcept { file_.Discard(); }

}  // namespace vcl::print
