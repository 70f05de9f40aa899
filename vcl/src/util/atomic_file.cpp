// Atomic replacement of a file through a temporary in the same folder and rename(2).
#include "util/atomic_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "vcl/System.hpp"

namespace vcl::util {
namespace {

AnsiString CreateErrorMessage(const std::string& path, int error) {
    return "Cannot create file \"" + path + "\". " + std::strerror(error);
}

AnsiString WriteErrorMessage(const std::string& path, int error) {
    return "Cannot write file \"" + path + "\". " + std::strerror(error);
}

// "dir/.name.<unique>.tmp" beside "dir/name": the same file system, so rename is atomic.
std::string TemporaryPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    return dir + "." + name + "." + std::to_string(getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + "-" + std::to_string(ticks % 1000000) + ".tmp";
}

// Ignores SIGXFSZ for its lifetime: past RLIMIT_FSIZE write(2) then fails with EFBIG.
class IgnoreFileSizeSignal {
public:
    IgnoreFileSizeSignal() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &saved_);
    }
    ~IgnoreFileSizeSignal() { sigaction(SIGXFSZ, &saved_, nullptr); }
    IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
    IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

private:
    struct sigaction saved_ {};
};

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {
    struct stat existing {};
    const bool replacing = ::stat(path_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath_ = TemporaryPathFor(path_);
        fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
        int error = errno;
        tempPath_.clear();
        throw EFCreateError(CreateErrorMessage(path_, error));
    }
    if (replacing) ::fchmod(fd_, existing.st_mode & 07777);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void AtomicFileWriter::Fail(bool creating, int error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
    if (creating) throw EFCreateError(CreateErrorMessage(path_, error));
    throw EWriteError(WriteErrorMessage(path_, error));
}

void AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (fd_ < 0) throw EWriteError(WriteErrorMessage(path_, EBADF));
    IgnoreFileSizeSignal guard;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail(false, n < 0 ? errno : ENOSPC);
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

void AtomicFileWriter::Commit() {
    if (fd_ < 0) throw EWriteError(WriteErrorMessage(path_, EBADF));
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(false, errno);
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) Fail(true, errno);
    tempPath_.clear();
}

void WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    AtomicFileWriter writer(path);
    writer.Write(data, size);
    writer.Commit();
}

}  // namespace vcl::util
