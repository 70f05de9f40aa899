// Dynamic-linker helpers for the package loader.
#include "packages/module_image.hpp"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <string_view>

namespace vcl::packages {

// Wraps the dynamic linker's C calls in handles that close themselves and in lookups that compare
// link maps. The opening calls hand out a ModuleHandle, which owns one dlopen reference, and the
// lookups borrow the raw pointer from it, so the handle must outlive them. FindOwnSymbol rests on
// ModuleContains, which in turn rests on ModuleIdentity.
ModuleHandle& ModuleHandle::operator=(ModuleHandle&& o) noexcept {
    // Assigning a handle to itself would otherwise close the module it holds.
    if (this != &o) {
        Close();
        dl_ = o.dl_;
        o.dl_ = nullptr;
    }
    return *this;
}

void ModuleHandle::Close() {
    if (dl_) dlclose(dl_);
    dl_ = nullptr;
}

ModuleHandle OpenModule(const std::string& File, bool Now, std::string& Error) {
    // Clears an older error, so that the message read below belongs to this dlopen.
    dlerror();
    void* dl = dlopen(File.c_str(), (Now ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL);
    if (!dl) {
        const char* e = dlerror();
        Error = e ? e : "the dynamic linker refused it";
    }
    return ModuleHandle(dl);
}

ModuleHandle OpenMappedModule(const std::string& File) {
    // RTLD_NOLOAD loads nothing, but a hit still adds a reference, which the returned handle gives
    // back.
    return ModuleHandle(dlopen(File.c_str(), RTLD_NOLOAD | RTLD_LAZY | RTLD_LOCAL));
}

const void* ModuleIdentity(void* Dl) {
    link_map* map = nullptr;
    if (dlinfo(Dl, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
    return map;
}

std::string ModuleFileName(void* Dl) {
    auto* map = static_cast<const link_map*>(ModuleIdentity(Dl));
    return map && map->l_name ? map->l_name : "";
}

bool ModuleContains(void* Dl, const void* Address) {
    Dl_info info;
    link_map* owner = nullptr;
    if (!Address || !dladdr1(Address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP)) return false;
    return owner && owner == ModuleIdentity(Dl);
}

ModuleSymbol FindOwnSymbol(void* Dl, const char* Name) {
    dlerror();
    void* address = dlsym(Dl, Name);
    // dlsym also searches the module's dependencies, so a hit there is dropped here.
    if (!address || !ModuleContains(Dl, address)) return {};
    Dl_info info;
    ElfW(Sym)* symbol = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&symbol), RTLD_DL_SYMENT)) return {};
    ModuleSymbol result;
    result.Address = address;
    // The size counts only when the symbol dladdr1 found starts exactly at address; otherwise it
    // is 0.
    result.Size = symbol && info.dli_saddr == address ? symbol->st_size : 0;
    return result;
}

std::vector<std::string> MappedModuleFiles() {
    std::vector<std::string> files;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name && std::string_view(info->dlpi_name).find('/') != std::string_view::npos)
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &files);
    return files;
}

std::string ExecutableFolder() {
    char path[PATH_MAX];
    // readlink adds no terminating null, so the string is built from n.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    std::string exe(path, static_cast<std::size_t>(n));
    auto slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash);
}

}  // namespace vcl::packages
