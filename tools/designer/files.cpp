/*
 * Passes reads and writes to the library and turns the failures it reports into a DesignerError
 * about the path.
 */
#include "files.hpp"

#include <vcl/Classes.hpp>
#include <vcl/FormTree.hpp>
#include <vcl/System.hpp>

#include "designer_error.hpp"

namespace designer {

std::string ReadFormFile(const std::string& path) {
    std::string bytes;
    vcl::AnsiString reason;
    if (!vcl::TryReadFileWithin(path, vcl::kFormMaxFileBytes, "form file", bytes, reason))
        throw DesignerError(path, reason);
    return bytes;
}

void ReplaceFile(const std::string& path, const std::string& bytes) {
    try {
        vcl::ReplaceFileContents(path, bytes);
    } catch (const vcl::Exception& e) {
        throw DesignerError(path, e.Message());
    }
}

// A failure ends the loop by its exception: files before it are already replaced, those after it
// untouched.
void PendingFiles::Commit() const {
    for (const File& f : files_) ReplaceFile(f.path, f.bytes);
}

}  // namespace designer
