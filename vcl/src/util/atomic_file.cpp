// Atomic replacement of a file through a temporary in the same folder and rename(2); in-place
// writing for what is not a regular file.
#include "util/atomic_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "vcl/System.hpp"

namespace vcl::util {
namespace {

AnsiString CreateErrorMessage(const std::string& path, int error) {
    return "Cannot create file \"" + path + "\". " + std::strerror(error);
}

AnsiString WriteErrorMessage(const std::string& path, int error) {
    return "Cannot write file \"" + path + "\". " + std::strerror(error);
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

// The path with symbolic links in its last part followed, as far as they lead: to a file, to
// nothing yet (a dangling link names the file to create), or to an error (ELOOP for a cycle).
// The folders on the way are the kernel's to resolve. Returns 0 or the errno.
int FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        std::vector<char> link(PATH_MAX + 1);
        ssize_t n = ::readlink(target.c_str(), link.data(), link.size() - 1);
        if (n < 0) return errno;
        std::string next(link.data(), static_cast<std::size_t>(n));
        target = next[0] == '/' ? next : FolderOf(target) + "/" + next;
    }
    return ELOOP;
}

// Something written in place: a device, a FIFO, a socket; not a file that can be replaced.
bool WrittenInPlace(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// Makes the rename durable. A folder that cannot be synced (some file systems refuse) does not
// undo a replacement that has happened, so its failure is not reported.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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

AtomicFile::~AtomicFile() { Discard(); }

int AtomicFile::Open(std::string path) {
    Discard();
    if (WrittenInPlace(path)) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) return errno;
        target_ = std::move(path);
        return 0;
    }
    if (int error = FollowLinks(path, target_)) return error;
    struct stat existing {};
    const bool replacing = ::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    std::string temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = TemporaryPathFor(target_);
        fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) return errno;
    tempPath_ = std::move(temp);
    if (replacing) {
        // The owner first: changing it clears the set-user-ID and set-group-ID bits. A process
        // that may not give the file away (not root, not in the group) keeps its own.
        if (::fchown(fd_, existing.st_uid, existing.st_gid) != 0)
            (void)::fchown(fd_, static_cast<uid_t>(-1), existing.st_gid);
        ::fchmod(fd_, existing.st_mode & 07777);
    }
    return 0;
}

int AtomicFile::Write(const void* data, std::size_t size) {
    if (fd_ < 0) return EBADF;
    IgnoreFileSizeSignal guard;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int error = n < 0 ? errno : ENOSPC;
            Discard();
            return error;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int AtomicFile::Commit(bool* atRename) {
    if (atRename) *atRename = false;
    if (fd_ < 0) return EBADF;
    const int fd = fd_;
    fd_ = -1;
    int error = 0;
    // The bytes reach the disk before the name does, so that a crash cannot leave the target empty.
    if (!tempPath_.empty() && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && !tempPath_.empty()) {
        if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
            error = errno;
            if (atRename) *atRename = true;
        } else {
            tempPath_.clear();
            SyncFolder(FolderOf(target_));
        }
    }
    Discard();
    return error;
}

void AtomicFile::Discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {
    if (int error = file_.Open(path_)) throw EFCreateError(CreateErrorMessage(path_, error));
}

void AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (int error = file_.Write(data, size)) throw EWriteError(WriteErrorMessage(path_, error));
}

void AtomicFileWriter::Commit() {
    bool atRename = false;
    if (int error = file_.Commit(&atRename)) {
        if (atRename) throw EFCreateError(CreateErrorMessage(path_, error));
        throw EWriteError(WriteErrorMessage(path_, error));
    }
}

void WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    AtomicFileWriter writer(path);
    writer.Write(data, size);
    writer.Commit();
}

}  // namespace vcl::util
