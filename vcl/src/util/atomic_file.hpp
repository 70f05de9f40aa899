// The one way the platform writes a file (forms, bitmaps, the file printer, the designer).
//
// A regular file (or none yet) is replaced all at once: the bytes go to a temporary file in the
// target's folder, which is synced and renamed over the target only when every byte is written,
// and the folder is synced after the rename. Readers see the old file or the whole new one, and a
// failed write (a full disk) leaves the old file as it was. A replaced file keeps its mode and,
// where the process may set them, its owner and group.
//
// A symbolic link is followed to the file it names, and that file is replaced: the link stays a
// link. A path that names something other than a regular file or a folder (a device, a FIFO) is
// opened and written in place, not replaced, and its write errors are reported like any other.
#pragma once

#include <cstddef>
#include <string>

namespace vcl::util {

// The writer with errno results, for callers that word their own messages (the file printer).
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();  // Discard()
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts writing `path`. Returns 0, or the errno that prevented it (nothing is left behind).
    int Open(std::string path);
    // Appends bytes. Returns 0, or the errno of the failed write. SIGXFSZ is ignored while
    // writing, so an RLIMIT_FSIZE limit shows as EFBIG instead of ending the process.
    int Write(const void* data, std::size_t size);
    // Syncs the temporary, renames it over the target and syncs the folder; for a file written in
    // place, closes it. Returns 0, or the errno of the step that failed (the temporary is gone);
    // `atRename` tells a failed rename from a failed sync or close.
    int Commit(bool* atRename = nullptr);
    // Drops what was written: the temporary goes, the target is untouched.
    void Discard() noexcept;

    bool IsOpen() const { return fd_ >= 0; }
    // The file the bytes end up in: the target with symbolic links followed.
    const std::string& Target() const { return target_; }
    // Empty when writing in place.
    const std::string& TemporaryPath() const { return tempPath_; }

private:
    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
};

// The same, raising the platform's file exceptions.
class AtomicFileWriter {
public:
    // Raises EFCreateError: Cannot create file "<path>". <reason>
    explicit AtomicFileWriter(std::string path);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Raises EWriteError: Cannot write file "<path>". <reason>; the temporary is gone.
    void Write(const void* data, std::size_t size);
    // A failed sync or close raises EWriteError, a failed rename EFCreateError.
    void Commit();

    const std::string& TemporaryPath() const { return file_.TemporaryPath(); }

private:
    std::string path_;
    AtomicFile file_;
};

// The whole of it in one call.
void WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

}  // namespace vcl::util
