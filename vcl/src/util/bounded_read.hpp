// Reading files whose size has a cap: form files, bitmaps and packages. What the path names and
// how large it is are checked before the first byte is read, so a device, a FIFO or a file over
// the cap is refused at once, instead of after reading (or waiting for) more than any parser would
// accept. The caps are those of the parsers: the largest input each one can take in whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vcl {
class TStream;
}

namespace vcl::util {

// "256 MiB", "1025 MiB", "512 KiB", "100 bytes".
std::string DescribeBytes(std::uint64_t Bytes);

// Opens Path for reading when it names a regular file of at most MaxBytes. Returns the
// descriptor (close-on-exec) and the file's size; -1 with Reason set otherwise, a reason that
// follows the path: "No such file or directory", "is a FIFO, not a regular file", "is 1073741824
// bytes, over the 256 MiB cap for a form file". What names the kind of file in that last reason.
// A FIFO is opened without waiting for a writer.
int OpenBoundedFile(const std::string& Path, std::uint64_t MaxBytes, const char* What, std::uint64_t& Size,
                    std::string& Reason);

// A regular file within its cap, open for reading; closes itself.
class BoundedFile {
public:
    // Raises EFOpenError: Cannot open file "<path>": <reason>
    BoundedFile(std::string Path, std::uint64_t MaxBytes, const char* What);
    // Takes over a descriptor that OpenBoundedFile gave, with the size it gave.
    BoundedFile(int Fd, std::string Path, std::uint64_t Size, std::uint64_t MaxBytes, const char* What)
        : path_(std::move(Path)), what_(What ? What : ""), maxBytes_(MaxBytes), size_(Size), fd_(Fd) {}
    ~BoundedFile();
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    const std::string& Path() const { return path_; }
    std::uint64_t Size() const { return size_; }  // when it was opened
    int Descriptor() const { return fd_; }

    // Count bytes at Offset; false when the file ends first (it shrank) or cannot be read.
    bool ReadAt(std::uint64_t Offset, void* Buffer, std::size_t Count) const;
    // The whole file as it is now; one that grew past the cap since it was opened raises
    // EReadError naming the cap.
    std::string ReadAll() const;

private:
    std::string path_;
    std::string what_;
    std::uint64_t maxBytes_;
    std::uint64_t size_ = 0;
    int fd_ = -1;
};

// The whole file; false with Reason (as OpenBoundedFile gives it, or why the read failed).
bool TryReadBoundedFile(const std::string& Path, std::uint64_t MaxBytes, const char* What, std::string& Bytes,
                        std::string& Reason);
// BoundedFile(Path, MaxBytes, What).ReadAll().
std::string ReadBoundedFile(const std::string& Path, std::uint64_t MaxBytes, const char* What);

// What is left of Stream, at most MaxBytes; more raises EReadError naming the cap.
std::string ReadBoundedStream(TStream& Stream, std::uint64_t MaxBytes, const char* What);

}  // namespace vcl::util
