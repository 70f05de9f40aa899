/*
 * Opens libcups on first use and fills the table through which the print layer calls it. Load and
 * Lib share the result of that single attempt; Load reports its failure, while Lib returns the
 * table unchecked, with null entries if loading failed.
 */
#include "print/cups_library.hpp"

#include "util/loaded_library.hpp"

namespace vcl::print::cups {

namespace {

constexpr const char kPackage[] = "libcups2";

struct Loaded {
    Library library;
    bool ok = false;
    std::string reason;
};

// Never unloaded: libcups keeps per-thread state and atexit handlers of its own.
Loaded* LoadOnce() {
    auto* loaded = new Loaded;
    void* handle = util::OpenForGood(kLibraryName, kPackage, loaded->reason);
    if (!handle) return loaded;
    std::string missing;
#define LUMIVANE_CUPS_RESOLVE(name) \
    loaded->library.name = reinterpret_cast<decltype(&::name)>(util::FindCall(handle, #name, missing));
    LUMIVANE_CUPS_CALLS(LUMIVANE_CUPS_RESOLVE)
#undef LUMIVANE_CUPS_RESOLVE
    if (!missing.empty()) {
        loaded->reason = util::LacksCalls(kLibraryName, kPackage, missing);
        return loaded;
    }
    loaded->ok = true;
    return loaded;
}

Loaded& TheLibrary() {
    // Initialised once even if several threads arrive together; a failed attempt is kept and not
    // retried.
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
