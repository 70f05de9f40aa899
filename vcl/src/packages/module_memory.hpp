// Modules held in memory of their own. A mapped file's pages stay tied to the file: when the file
// is truncated (a package rebuilt in place, a copy cut short), the kernel drops them, even the
// private pages the dynamic linker relocated, and the next touch ends the process with SIGBUS.
// Copying a freshly mapped module's pages into anonymous memory with the same protections, in the
// same place, cuts that tie for the rest of its life.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace vcl::packages {

// The load addresses of every module mapped now.
std::set<std::uintptr_t> MappedModuleBases();

// Moves the pages of every module mapped now but not in Before into anonymous memory. False, with
// Error, when one could not be read whole: its file shrank after it was checked.
bool DetachNewModules(const std::set<std::uintptr_t>& Before, std::string& Error);

}  // namespace vcl::packages
