// Size-capped reading of regular files and streams.
#include "util/bounded_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "vcl/Classes.hpp"

namespace vcl::util {
namespace {

// Called only once S_ISREG has failed, so regular files need no case.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Starts with "is " so that it reads on after a path, and Capitalised relies on that prefix. For
// 2000000 bytes, a cap of 1048576 and "form" it gives "is 2000000 bytes, over the 1 MiB cap for a
// form".
std::string OverCap(std::uint64_t size, std::uint64_t maxBytes, const std::string& what) {
    return "is " + std::to_string(size) + " bytes, over the " + DescribeBytes(maxBytes) + " cap for " +
           (what.empty() ? std::string("this file") : "a " + what);
}

// The reason as a sentence of its own: "It is a FIFO, ..." after the path.
std::string Capitalised(const std::string& reason) {
    // System error texts such as "No such file or directory" lack the prefix and pass unchanged.
    return reason.rfind("is ", 0) == 0 ? "It " + reason : reason;
}

// The whole file from fd, expected to be `size` bytes: a file that shrank since gives what is
// left; one that grew past the cap is refused (reading one byte past the cap tells).
bool ReadWhole(int fd, std::uint64_t size, std::uint64_t maxBytes, const std::string& what, std::string& bytes,
               std::string& reason) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    for (;;) {
        // A full buffer does not prove the end of the file, so room is added and another read
        // tried. With size 10 and cap 100 the buffer grows to 101: a read of 0 ends at 10 bytes,
        // while reaching 101 means the file is over the cap.
        if (done == bytes.size()) {
            if (done > maxBytes) break;
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes + 1, done + 65536)));
        }
        // Reading at an explicit offset leaves the descriptor's position alone, so a BoundedFile
        // can be read repeatedly and in any order.
        ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > maxBytes) {
        reason = "is over the " + DescribeBytes(maxBytes) + " cap for " +
                 (what.empty() ? std::string("this file") : "a " + what) + ": it grew while it was read";
        return false;
    }
    // Cuts off the room that was added but not filled, or the tail that a shrunken file no longer
    // has.
    bytes.resize(done);
    return true;
}

}  // namespace

// Uses a larger unit only for exact multiples, so nothing is rounded: 1048576 gives "1 MiB", 2048
// gives "2 KiB" and 1536 stays "1536 bytes".
std::string DescribeBytes(std::uint64_t Bytes) {
    if (Bytes >= (1u << 20) && Bytes % (1u << 20) == 0) return std::to_string(Bytes >> 20) + " MiB";
    if (Bytes >= (1u << 10) && Bytes % (1u << 10) == 0) return std::to_string(Bytes >> 10) + " KiB";
    return std::to_string(Bytes) + " bytes";
}

// On success the caller owns the descriptor and must close it. On failure the result is -1, Reason
// is set and Size is left alone.
int OpenBoundedFile(const std::string& Path, std::uint64_t MaxBytes, const char* What, std::uint64_t& Size,
                    std::string& Reason) {
    // Non-blocking, so that a FIFO with no writer is refused instead of waited on.
    int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        Reason = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Taken before close, which may overwrite errno.
        Reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    // The check is made on the open descriptor, so it describes the very file that will be read
    // even if the path is renamed meanwhile.
    if (!S_ISREG(st.st_mode)) {
        Reason = std::string("is ") + KindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return -1;
    }
    // A file of exactly MaxBytes is accepted.
    if (static_cast<std::uint64_t>(st.st_size) > MaxBytes) {
        Reason = OverCap(static_cast<std::uint64_t>(st.st_size), MaxBytes, What ? What : "");
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

// If this throws, the destructor does not run, but then fd_ is -1 and there is nothing to close.
BoundedFile::BoundedFile(std::string Path, std::uint64_t MaxBytes, const char* What)
    : path_(std::move(Path)), what_(What ? What : ""), maxBytes_(MaxBytes) {
    std::string reason;
    fd_ = OpenBoundedFile(path_, maxBytes_, What, size_, reason);
    if (fd_ < 0)
        throw EFOpenError("Cannot open file \"" + path_ + "\". " + Capitalised(reason));
}

BoundedFile::~BoundedFile() {
    if (fd_ >= 0) ::close(fd_);
}

// All or nothing: reaching the end of the file before Count bytes gives false, though Buffer may
// be partly filled by then. A Count of 0 succeeds without reading.
bool BoundedFile::ReadAt(std::uint64_t Offset, void* Buffer, std::size_t Count) const {
    auto* out = static_cast<char*>(Buffer);
    std::size_t done = 0;
    while (done < Count) {
        ssize_t n = ::pread(fd_, out + done, Count - done, static_cast<off_t>(Offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string BoundedFile::ReadAll() const {
    std::string bytes, reason;
    if (!ReadWhole(fd_, size_, maxBytes_, what_, bytes, reason))
        throw EReadError("Cannot read file \"" + path_ + "\". " + Capitalised(reason));
    return bytes;
}

// Reports file errors through Reason, worded to follow a path, instead of throwing. Use Bytes only
// when the result is true, since a failed read can leave partial data in it.
bool TryReadBoundedFile(const std::string& Path, std::uint64_t MaxBytes, const char* What, std::string& Bytes,
                        std::string& Reason) {
    std::uint64_t size = 0;
    const int fd = OpenBoundedFile(Path, MaxBytes, What, size, Reason);
    if (fd < 0) return false;
    const bool ok = ReadWhole(fd, size, MaxBytes, What ? What : "", Bytes, Reason);
    ::close(fd);
    return ok;
}

std::string ReadBoundedFile(const std::string& Path, std::uint64_t MaxBytes, const char* What) {
    // The temporary closes the file on return and also when ReadAll throws.
    return BoundedFile(Path, MaxBytes, What).ReadAll();
}

std::string ReadBoundedStream(TStream& Stream, std::uint64_t MaxBytes, const char* What) {
    std::string bytes;
    char buf[65536];
    for (;;) {
        // With a cap of 10 the first read may ask for 11 bytes, and getting all 11 raises the
        // error. After exactly 10, room is 1 and a read of 0 ends the loop normally.
        const std::uint64_t room = MaxBytes + 1 - bytes.size();  // one byte past the cap tells it is over
        const long n = Stream.Read(buf, static_cast<long>(std::min<std::uint64_t>(sizeof buf, room)));
        if (n <= 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
        if (bytes.size() > MaxBytes)
            throw EReadError(std::string("Stream read error: more than the ") + DescribeBytes(MaxBytes) + " cap for " +
                             (What ? std::string("a ") + What : std::string("this stream")));
    }
    return bytes;
}

}  // namespace vcl::util
