#include "vcl/System.hpp"

#include "graphics/pango_library.hpp"

#include <dlfcn.h>

#include <string>

namespace vcl::graphics::pango {

namespace {

struct Loaded {
    Library library;
    std::string failure;  // empty when every call was found
};

// Never unloaded: GLib's type system cannot be torn down.
Loaded* LoadOnce() {
    auto* loaded = new Loaded;
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded->failure = std::string("cannot load ") + kLibraryName + " (Debian package libpangocairo-1.0-0): " +
                          (why ? why : "not found");
        return loaded;
    }
    std::string missing;
    // A handle's lookup covers the libraries it depends on: Pango's and GObject's calls are found too.
#define LUMIVANE_PANGO_RESOLVE(name)                                                             \
    loaded->library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));            \
    if (!loaded->library.name) missing += missing.empty() ? #name : ", " #name;
    LUMIVANE_PANGO_CALLS(LUMIVANE_PANGO_RESOLVE)
#undef LUMIVANE_PANGO_RESOLVE
    if (!missing.empty())
        loaded->failure = std::string(kLibraryName) + " lacks " + missing + " (Debian package libpangocairo-1.0-0 too old?)";
    return loaded;
}

}  // namespace

const Library& Lib() {
    static Loaded* loaded = LoadOnce();
    if (!loaded->failure.empty()) throw EOutOfResources("Out of system resources: no text: " + loaded->failure);
    return loaded->library;
}

}  // namespace vcl::graphics::pango
