#include "files.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include <vcl/System.hpp>

#include "designer_error.hpp"
#include "util/atomic_file.hpp"

namespace designer {

std::string ReadWholeFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw DesignerError(path, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throw DesignerError(path, "is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DesignerError(path, std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw DesignerError(path, "read error");
    return bytes;
}

void ReplaceFile(const std::string& path, const std::string& bytes) {
    try {
        vcl::util::WriteFileAtomically(path, bytes.data(), bytes.size());
    } catch (const vcl::Exception& e) {
        throw DesignerError(path, e.Message);
    }
}

void PendingFiles::Commit() const {
    for (const File& f : files_) ReplaceFile(f.path, f.bytes);
}

}  // namespace designer
