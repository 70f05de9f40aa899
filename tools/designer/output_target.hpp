// Where a command writes what it makes: a file, replaced at once, or standard output for "-".
// The kinds of file a command can write are checked by the name's extension before any work is
// done, so `-o picture.jpg` is refused rather than given PNG bytes under that name.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace designer {

class OutputTarget {
public:
    // UsageError when Path is neither "-" nor a name ending in one of Extensions (".png"); the
    // message says what the command writes (What: "a PNG picture") and lists the extensions.
    OutputTarget(std::string Path, const std::vector<std::string>& Extensions, const std::string& What);
    // A file named by the command's operand (an in-place edit): no extension is asked for.
    static OutputTarget InPlace(std::string Path);

    bool ToStandardOutput() const { return path_ == "-"; }
    // The file's name, or "standard output".
    std::string Name() const { return ToStandardOutput() ? "standard output" : path_; }
    // Writes the bytes; DesignerError(path, reason) when the file cannot be written.
    void Write(const std::string& Bytes) const;
    // Where the command's report of what it did goes: standard output, unless the output itself
    // goes there.
    std::ostream& Report() const;

private:
    OutputTarget() = default;
    std::string path_;
};

}  // namespace designer
