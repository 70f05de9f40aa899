/*
 * Settles where a command's result goes and sends its report to the other place. The constructor
 * rejects an unsuitable name before any output is written; Write then replaces the file or fills
 * standard output, and Report moves to standard error in the latter case, keeping its text out of
 * the result.
 */
#include "output_target.hpp"

#include <cctype>
#include <cstdio>
#include <iostream>

#include "designer_error.hpp"
#include "files.hpp"

namespace designer {
namespace {

bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
    if (s.size() <= suffix.size()) return false;  // ".png" alone is no file name
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) !=
            std::tolower(static_cast<unsigned char>(suffix[i])))
            return false;
    return true;
}

}  // namespace

OutputTarget::OutputTarget(std::string Path, const std::vector<std::string>& Extensions, const std::string& What)
    : path_(std::move(Path)) {
    if (path_.empty()) throw UsageError("-o needs a file name, or - for standard output");
    if (ToStandardOutput()) return;
    for (const std::string& e : Extensions)
        if (EndsWithNoCase(path_, e)) return;
    std::string list;
    // Two endings read ".dfm or .txt"; with three, a comma parts the first two.
    for (std::size_t i = 0; i < Extensions.size(); ++i)
        list += (i == 0 ? "" : i + 1 == Extensions.size() ? " or " : ", ") + Extensions[i];
    throw UsageError("cannot write " + path_ + ": this writes " + What + ", to a file ending in " + list +
                     " or to - (standard output)");
}

// Takes the path as it is, without the check of its ending.
OutputTarget OutputTarget::InPlace(std::string Path) {
    OutputTarget t;
    t.path_ = std::move(Path);
    return t;
}

void OutputTarget::Write(const std::string& Bytes) const {
    if (!ToStandardOutput()) return ReplaceFile(path_, Bytes);
    std::cout.flush();
    // fwrite may do no more than fill a buffer, so a full disk can first show in fflush; both
    // results are tested.
    if (std::fwrite(Bytes.data(), 1, Bytes.size(), stdout) != Bytes.size() || std::fflush(stdout) != 0)
        throw DesignerError("standard output", "cannot be written");
}

std::ostream& OutputTarget::Report() const { return ToStandardOutput() ? std::cerr : std::cout; }

}  // namespace designer
