// The dynamic linker's view of modules: opening and closing them, finding a symbol that a module
// defines itself (not one of its dependencies), and listing what the process has mapped.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vcl::packages {

// A dlopen handle that closes itself.
class ModuleHandle {
public:
    ModuleHandle() = default;
    explicit ModuleHandle(void* dl) : dl_(dl) {}
    ModuleHandle(ModuleHandle&& o) noexcept : dl_(o.dl_) { o.dl_ = nullptr; }
    ModuleHandle& operator=(ModuleHandle&& o) noexcept;
    ModuleHandle(const ModuleHandle&) = delete;
    ModuleHandle& operator=(const ModuleHandle&) = delete;
    ~ModuleHandle() { Close(); }

    explicit operator bool() const { return dl_ != nullptr; }
    void* Get() const { return dl_; }
    void Close();
    // Forgets the module without closing it: for one whose pages cannot be trusted, where running
    // its finalisation on the way out could fault.
    void Abandon() { dl_ = nullptr; }

private:
    void* dl_ = nullptr;
};

// Maps File (RTLD_LOCAL; Now: resolve every function at once). Empty on failure, with Error set
// to the dynamic linker's message.
ModuleHandle OpenModule(const std::string& File, bool Now, std::string& Error);
// A further handle on a module that is mapped already, or empty when File is not mapped.
ModuleHandle OpenMappedModule(const std::string& File);

// Identifies the module behind a handle (its link map); equal for every handle on one module.
const void* ModuleIdentity(void* Dl);
// The module's file as the dynamic linker names it.
std::string ModuleFileName(void* Dl);

struct ModuleSymbol {
    const void* Address = nullptr;
    std::size_t Size = 0;  // st_size of the symbol
};
// The symbol Name when the module behind Dl defines it itself; a definition found in one of its
// dependencies does not count. Address null when there is none.
ModuleSymbol FindOwnSymbol(void* Dl, const char* Name);

// Whether Address lies inside the module behind Dl.
bool ModuleContains(void* Dl, const void* Address);

// The files of every shared object mapped now, in the dynamic linker's order (the main program
// and objects without a file excluded).
std::vector<std::string> MappedModuleFiles();

// The folder of the running executable, or empty.
std::string ExecutableFolder();

}  // namespace vcl::packages
