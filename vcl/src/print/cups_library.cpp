#include "print/cups_library.hpp"

#include <dlfcn.h>


namespace vcl::print::cups {

namespace {

struct Loaded {
    Library library;
    bool ok = false;
    std::string reason;
};

// Never unloaded: libcups keeps per-thread state and atexit handlers of its own.
Loaded* LoadOnce() {
    auto* loaded = new Loaded;
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded->reason = std::string("cannot load ") + kLibraryName + " (Debian package libcups2): " +
                         (why ? why : "not found");
        return loaded;
    }
    std::string missing;
#define LUMIVANE_CUPS_RESOLVE(name)                                                              \
    loaded->library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));            \
    if (!loaded->library.name) missing += missing.empty() ? #name : ", " #name;
    LUMIVANE_CUPS_CALLS(LUMIVANE_CUPS_RESOLVE)
#undef LUMIVANE_CUPS_RESOLVE
    if (!missing.empty()) {
        loaded->reason = std::string(kLibraryName) + " lacks " + missing + " (Debian package libcups2 too old?)";
        return loaded;
    }
    loaded->ok = true;
    return loaded;
}

Loaded& TheLibrary() {
    static Loaded* loaded = LoadOnce();
    return *loaded;
}

}  // namespace

const Library* Load(std::string& reason) {
    Loaded& loaded = TheLibrary();
    if (!loaded.ok) {
        reason = loaded.reason;
        return nullptr;
    }
    return &loaded.library;
}

const Library& Lib() { return TheLibrary().library; }

}  // namespace vcl::print::cups
