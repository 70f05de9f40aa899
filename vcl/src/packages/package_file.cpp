// Package files: extents of the ELF headers against the file's size, read with pread.
#include "packages/package_file.hpp"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "packages/package_module.hpp"
#include "util/bounded_read.hpp"
#include "vcl/SysUtils.hpp"

namespace vcl::packages {
namespace {

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);
using Shdr = ElfW(Shdr);

// Compares the extents named in an ELF file's headers with the size of the file. CheckPackageFile
// opens the file under a size limit and hands it to a Checker, whose Run reads the ELF header
// first and then walks the program headers and the sections. Extents are tested by Inside, and the
// first bad one leaves through Truncated as an exception, so a normal return means that none was
// found.
const char* SegmentName(std::uint32_t type) {
    switch (type) {
    case PT_LOAD: return "LOAD";
    case PT_DYNAMIC: return "DYNAMIC";
    case PT_INTERP: return "INTERP";
    case PT_NOTE: return "NOTE";
    case PT_GNU_EH_FRAME: return "GNU_EH_FRAME";
    case PT_GNU_PROPERTY: return "GNU_PROPERTY";
    default: return "other";
    }
}

// Whether [offset, offset + size) lies inside a file of fileSize bytes; end gets where it ends.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize, std::uint64_t& end) {
    // The sum can wrap: offset 0xFFFFFFFFFFFFFFF0 with size 0x20 ends at 0x10, below offset, and
    // is refused.
    end = offset + size;
    return end >= offset && end <= fileSize;
}

// Holds references only, so the label and the file must outlive it; CheckPackageFile uses one
// within a single statement.
class Checker {
public:
    Checker(const std::string& label, const util::BoundedFile& file) : label_(label), file_(file) {}

    void Run() {
        Ehdr eh{};
        // A short file is read as far as it goes, so a cut ELF file can be told from one that is
        // no ELF: 40 bytes with the right magic and class are reported as truncated.
        const std::size_t head = static_cast<std::size_t>(std::min<std::uint64_t>(file_.Size(), sizeof eh));
        if (head < EI_NIDENT || !file_.ReadAt(0, &eh, head)) return;  // no ELF object: the linker's to refuse
        if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) return;
        if (head < sizeof eh) Truncated("its ELF header", sizeof eh);
        CheckPrograms(eh);
        CheckSections(eh);
    }

private:
    [[noreturn]] void Truncated(const std::string& what, std::uint64_t end) const {
        ThrowPackageError(label_, file_.Path(),
                          "truncated package: the file is " + std::to_string(file_.Size()) + " bytes, but " + what +
                              " ends at byte " + std::to_string(end));
    }

    // Count headers of entrySize bytes at offset, read whole, or Truncated.
    template <class H>
    std::vector<H> ReadTable(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize, const char* what) {
        std::uint64_t end = 0;
        // This also keeps a zero entrySize away from the division below.
        if (entrySize < sizeof(H)) return {};  // a layout the linker will refuse itself
        // Dividing first bounds count by the file's size, so the product cannot overflow and the
        // table cannot take more memory than the file has bytes.
        if (count > file_.Size() / entrySize || !Inside(offset, count * entrySize, file_.Size(), end))
            Truncated(std::string("its ") + what, offset + count * entrySize);
        std::vector<H> table(static_cast<std::size_t>(count));
        for (std::uint64_t i = 0; i < count; ++i)
            if (!file_.ReadAt(offset + i * entrySize, &table[i], sizeof(H)))
                Truncated(std::string("its ") + what, offset + count * entrySize);  // it shrank meanwhile
        return table;
    }

    void CheckPrograms(const Ehdr& eh) {
        const auto phdrs = ReadTable<Phdr>(eh.e_phoff, eh.e_phnum, eh.e_phentsize, "program header table");
        for (std::size_t i = 0; i < phdrs.size(); ++i) {
            const Phdr& ph = phdrs[i];
            std::uint64_t end = 0;
            // A segment with no bytes in the file, such as one of zeroed data only, has no extent
            // to check.
            if (ph.p_filesz && !Inside(ph.p_offset, ph.p_filesz, file_.Size(), end))
                Truncated("its segment " + std::to_string(i) + " (" + SegmentName(ph.p_type) + ")", end);
        }
    }

    void CheckSections(const Ehdr& eh) {
        if (eh.e_shoff == 0 || eh.e_shnum == 0) return;  // stripped of section headers: nothing more to check
        const auto shdrs = ReadTable<Shdr>(eh.e_shoff, eh.e_shnum, eh.e_shentsize, "section header table");
        // The names serve only the error message, so a string table that cannot be read leaves
        // them empty; if its extent is at fault, the loop below raises the error.
        std::string names;
        if (eh.e_shstrndx < shdrs.size()) {
            const Shdr& s = shdrs[eh.e_shstrndx];
            std::uint64_t end = 0;
            if (s.sh_type != SHT_NOBITS && Inside(s.sh_offset, s.sh_size, file_.Size(), end)) {
                names.resize(static_cast<std::size_t>(s.sh_size));
                if (!file_.ReadAt(s.sh_offset, names.data(), names.size())) names.clear();
            }
        }
        for (std::size_t i = 0; i < shdrs.size(); ++i) {
            const Shdr& s = shdrs[i];
            std::uint64_t end = 0;
            // A SHT_NOBITS section, such as .bss, states a size but takes up no bytes in the file.
            if (s.sh_type == SHT_NOBITS || s.sh_size == 0 || Inside(s.sh_offset, s.sh_size, file_.Size(), end)) continue;
            std::string name;
            // sh_name comes from the file, so it is held against the table's size before it is
            // used as an index.
            if (s.sh_name < names.size()) name = names.c_str() + s.sh_name;
            Truncated("its section " + std::to_string(i) + (name.empty() ? "" : " (" + name + ")"), end);
        }
    }

    const std::string& label_;
    const util::BoundedFile& file_;
};

}  // namespace

void CheckPackageFile(const std::string& Label, const std::string& File) {
    std::uint64_t size = 0;
    std::string reason;
    const int fd = util::OpenBoundedFile(File, kMaxPackageBytes, "package", size, reason);
    // A reason that starts with "is " reads on from "the file"; others follow a colon.
    if (fd < 0)
        ThrowPackageError(Label, File, reason.rfind("is ", 0) == 0 ? "the file " + reason : "the file cannot be read: " + reason);
    const util::BoundedFile file(fd, File, size, kMaxPackageBytes, "package");
    Checker(Label, file).Run();
}

}  // namespace vcl::packages
