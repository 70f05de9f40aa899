#include "vcl/System.hpp"

#include "graphics/pango_library.hpp"

#include "util/loaded_library.hpp"

#include <string>

namespace vcl::graphics::pango {

namespace {

constexpr const char kPackage[] = "libpangocairo-1.0-0";

struct Loaded {
    Library library;
    std::string failure;  // empty when every call was found
};

// Never unloaded: GLib's type system cannot be torn down.
Loaded* LoadOnce() {
    auto* loaded = new Loaded;
    void* handle = util::OpenForGood(kLibraryName, kPackage, loaded->failure);
    if (!handle) return loaded;
    std::string missing;
    // A handle's lookup covers the libraries it depends on: Pango's and GObject's calls are found too.
#define LUMIVANE_PANGO_RESOLVE(name) \
    loaded->library.name = reinterpret_cast<decltype(&::name)>(util::FindCall(handle, #name, missing));
    LUMIVANE_PANGO_CALLS(LUMIVANE_PANGO_RESOLVE)
#undef LUMIVANE_PANGO_RESOLVE
    if (!missing.empty()) loaded->failure = util::LacksCalls(kLibraryName, kPackage, missing);
    return loaded;
}

}  // namespace

const Library& Lib() {
    static Loaded* loaded = LoadOnce();
    if (!loaded->failure.empty()) throw EOutOfResources("Out of system resources: no text: " + loaded->failure);
    return loaded->library;
}

}  // namespace vcl::graphics::pango
