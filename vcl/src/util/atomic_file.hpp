// Replacing a file all at once: the bytes go to a temporary file in the target's folder, which is
// renamed over the target only when every byte is written. Readers see the old file or the whole
// new one, and a failed write leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>

namespace vcl::util {

class AtomicFileWriter {
public:
    // Creates the temporary (O_CREAT | O_EXCL, mode 0666 less the umask, or the mode of the file
    // being replaced). Raises EFCreateError: Cannot create file "<path>". <reason>
    explicit AtomicFileWriter(std::string path);
    // Removes the temporary unless Commit succeeded.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends bytes. On failure (a full disk, a file-size limit) removes the temporary and raises
    // EWriteError: Cannot write file "<path>". <reason>. SIGXFSZ is ignored while writing, so an
    // RLIMIT_FSIZE limit shows as EFBIG instead of ending the process.
    void Write(const void* data, std::size_t size);
    // Closes the temporary and renames it over the target. A failed close raises EWriteError, a
    // failed rename EFCreateError; either way the temporary is gone.
    void Commit();

    const std::string& TemporaryPath() const { return tempPath_; }

private:
    [[noreturn]] void Fail(bool creating, int error);

    std::string path_;
    std::string tempPath_;
    int fd_ = -1;
};

// The whole of it in one call.
void WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

}  // namespace vcl::util
