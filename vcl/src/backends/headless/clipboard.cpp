// The process's own clipboard and primary selection.
#include "backends/headless/clipboard.hpp"

#include <mutex>
#include <optional>

namespace vcl::backends::headless {
namespace {

struct Clipboard {
    std::mutex lock;
    std::optional<std::string> text;  // empty until something is copied
};

Clipboard& TheClipboard() {
    // Made on first use and never deleted, so code that runs during exit, such as a static
    // destructor, can still copy and paste.
    static Clipboard* const clipboard = new Clipboard;
    return *clipboard;
}

Clipboard& ThePrimarySelection() {
    static Clipboard* const primary = new Clipboard;
    return *primary;
}

bool Store(Clipboard& c, const char* utf8, std::size_t length) {
    // Null is accepted only with length 0, which stores an empty text. That still counts as
    // something copied, so a later Load returns true.
    if (!utf8 && length) return false;
    std::lock_guard<std::mutex> g(c.lock);
    // The explicit length keeps embedded NUL characters.
    c.text.emplace(utf8 ? utf8 : "", length);
    return true;
}

bool Load(Clipboard& c, std::string* out) {
    if (!out) return false;
    std::lock_guard<std::mutex> g(c.lock);
    // Cleared before the check, so a caller never finds stale text after a failed load.
    out->clear();
    if (!c.text) return false;
    *out = *c.text;
    return true;
}

}  // namespace

bool SetClipboardText(const char* utf8, std::size_t length) { return Store(TheClipboard(), utf8, length); }
bool GetClipboardText(std::string* out) { return Load(TheClipboard(), out); }
bool SetPrimaryText(const char* utf8, std::size_t length) { return Store(ThePrimarySelection(), utf8, length); }
bool GetPrimaryText(std::string* out) { return Load(ThePrimarySelection(), out); }

}  // namespace vcl::backends::headless
