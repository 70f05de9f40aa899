// Reading and replacing whole files for callers outside the platform (the designer), over the
// bounded reader and the atomic writer that the platform's own file code uses.
#include "util/atomic_file.hpp"
#include "util/bounded_read.hpp"
#include "vcl/Classes.hpp"

namespace vcl {

bool TryReadFileWithin(const AnsiString& FileName, std::uint64_t MaxBytes, const char* What, std::string& Data,
                       AnsiString& Reason) {
    std::string reason;
    const bool read = util::TryReadBoundedFile(FileName, MaxBytes, What, Data, reason);
    if (!read) Reason = reason;
    return read;
}

void ReplaceFileContents(const AnsiString& FileName, const std::string& Data) {
    util::WriteFileAtomically(FileName, Data.data(), Data.size());
}

}  // namespace vcl
