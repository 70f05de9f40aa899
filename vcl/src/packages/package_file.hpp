// A package file checked before the dynamic linker maps it. The linker maps each loadable segment
// straight from the file, so a page it touches past the end of a truncated file would end the
// process with SIGBUS; every extent the file's headers name is checked against the file's size
// first, with reads that a short file merely cuts short.
#pragma once

#include <cstdint>
#include <string>

namespace vcl::packages {

// The largest package file read: far above any package (ours are a few hundred KiB), low enough
// that a stray huge file is refused by its size alone.
inline constexpr std::uint64_t kMaxPackageBytes = 256u << 20;

// Raises EPackageError "Package 'Label' (File): <reason>" unless File is a regular file within
// kMaxPackageBytes whose ELF program headers and sections all lie inside it; the reason for one
// that does not starts "truncated package". A file that is no ELF object of this machine's class
// passes, for the dynamic linker to refuse with its own words.
void CheckPackageFile(const std::string& Label, const std::string& File);

}  // namespace vcl::packages
