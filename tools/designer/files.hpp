// Whole-file reads and writes. Every write replaces its target at once (a temporary beside it,
// renamed over it), so a failed command leaves what was there before.
#pragma once

#include <string>
#include <vector>

namespace designer {

// A form file's bytes. DesignerError(path, reason) when it cannot be read, or is not a regular
// file, or is over the form-file cap (checked before it is read).
std::string ReadFormFile(const std::string& path);

// Writes the file atomically; DesignerError(path, reason) on failure.
void ReplaceFile(const std::string& path, const std::string& bytes);

// A set of files written together: nothing is written until Commit, and Commit writes them one
// after the other, each atomically.
class PendingFiles {
public:
    void Add(std::string path, std::string bytes) { files_.push_back({std::move(path), std::move(bytes)}); }
    void Commit() const;
    std::size_t Count() const { return files_.size(); }

private:
    struct File {
        std::string path;
        std::string bytes;
    };
    std::vector<File> files_;
};

}  // namespace designer
