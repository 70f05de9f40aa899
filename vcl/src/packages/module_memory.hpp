// Modules held in memory of their own. A mapped file's pages stay tied to the file: when the file
// is truncated (a package rebuilt in place, a copy cut short), the kernel drops them, even the
// private pages the dynamic linker relocated, and the next touch ends the process with SIGBUS.
// Copying a freshly mapped module's pages into anonymous memory with the same protections, in the
// same place, cuts that tie for the rest of its life. Only the package's own module is copied: the
// libraries it brings with it are the system's, and some are large.
#pragma once

#include <string>

namespace vcl::packages {

// Moves the file-backed pages of the module behind the dlopen handle Dl into anonymous memory;
// pages moved already stay as they are. False, with Error, when they could not be read whole: the
// file shrank after it was checked.
bool DetachModuleFromFile(void* Dl, std::string& Error);

}  // namespace vcl::packages
