// Another X client's side of the clipboard, for tests: it takes the CLIPBOARD selection (or
// PRIMARY) with text of its own and answers for it from a thread of its own, or asks the selection's owner for its
// text. Each uses a connection of its own, so the product's pump (on the test's thread) can answer
// or ask at the same time. Xlib stays in the .cpp (its names clash with the framework's).
#pragma once

#include <atomic>
#include <future>
#include <string>
#include <thread>

namespace xclipboard {

class Owner {
public:
    // Owns the selection with Text from here on, answering UTF8_STRING requests, until destroyed.
    explicit Owner(std::string Text, const char* Selection = "CLIPBOARD");
    ~Owner();
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    // Whether the selection was taken (the server said this client owns it).
    bool Owning() const { return owning_.load(); }

private:
    void Serve();
    std::string text_;
    const char* selection_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> owning_{false};
    std::promise<void> ready_;
    std::thread thread_;
};

// Asks the selection's owner for UTF8_STRING; the future holds the text, or "<none>" when the
// selection has no owner or the owner refused, or "<no answer>" after a few seconds without one.
std::future<std::string> Fetch(const char* Selection = "CLIPBOARD");

}  // namespace xclipboard
