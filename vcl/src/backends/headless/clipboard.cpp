// The process's own clipboard.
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
    static Clipboard* const clipboard = new Clipboard;
    return *clipboard;
}

}  // namespace

bool SetClipboardText(const char* utf8, std::size_t length) {
    if (!utf8 && length) return false;
    Clipboard& c = TheClipboard();
    std::lock_guard<std::mutex> g(c.lock);
    c.text.emplace(utf8 ? utf8 : "", length);
    return true;
}

bool GetClipboardText(std::string* out) {
    if (!out) return false;
    Clipboard& c = TheClipboard();
    std::lock_guard<std::mutex> g(c.lock);
    out->clear();
    if (!c.text) return false;
    *out = *c.text;
    return true;
}

}  // namespace vcl::backends::headless
