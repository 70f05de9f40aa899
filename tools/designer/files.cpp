#include "files.hpp"

#include <vcl/FormTree.hpp>
#include <vcl/System.hpp>

#include "designer_error.hpp"
#include "util/atomic_file.hpp"
#include "util/bounded_read.hpp"

namespace designer {

std::string ReadFormFile(const std::string& path) {
    std::string bytes, reason;
    if (!vcl::util::TryReadBoundedFile(path, vcl::kFormMaxFileBytes, "form file", bytes, reason))
        throw DesignerError(path, reason);
    return bytes;
}

void ReplaceFile(const std::string& path, const std::string& bytes) {
    try {
        vcl::util::WriteFileAtomically(path, bytes.data(), bytes.size());
    } catch (const vcl::Exception& e) {
        throw DesignerError(path, e.Message());
    }
}

void PendingFiles::Commit() const {
    for (const File& f : files_) ReplaceFile(f.path, f.bytes);
}

}  // namespace designer
