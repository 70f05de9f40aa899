#include "print/file_sink.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "vcl/System.hpp"

namespace vcl::print {

namespace {

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t CurrentUmask() {
    mode_t m = umask(0);
    umask(m);
    return m;
}

}  // namespace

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
    std::string pattern = FolderOf(path_) + "/." + BaseName(path_) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) throw EPrinter(Message("write", errno));
    temp_ = name.data();
    // mkstemp creates 0600; the finished file gets the permissions a newly created file would get.
    fchmod(fd_, 0666 & ~CurrentUmask());
    writeErrno_ = 0;
}

bool FileSink::Write(const unsigned char* data, std::size_t size) {
    if (fd_ < 0 || writeErrno_) return false;
    while (size > 0) {
        ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            writeErrno_ = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void FileSink::Commit() {
    int err = writeErrno_;
    if (fd_ >= 0 && ::close(fd_) != 0 && !err) err = errno;
    fd_ = -1;
    if (!err && std::rename(temp_.c_str(), path_.c_str()) != 0) err = errno;
    if (err) {
        Discard();
        throw EPrinter(Message("write", err));
    }
    temp_.clear();
}

void FileSink::Discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

}  // namespace vcl::print
