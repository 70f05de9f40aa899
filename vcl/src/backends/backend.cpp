// Start-up choice of the backend, and the exchange the recording decorator uses.
#include "backends/backend.hpp"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "backends/headless/headless_backend.hpp"
#if LUMIVANE_HAVE_X11
#include "backends/x11/x11_backend.hpp"
#endif

namespace vcl::backends {
namespace {

// The backends of this build, in the order the automatic choice tries them: the first that
// starts is taken. Each folder's entry gives its table, or null when it cannot start here.
// Adding a backend is its folder and one line here.
struct Candidate {
    const char* name;
    const Backend* (*start)();
};
constexpr Candidate kCandidates[] = {
#if LUMIVANE_HAVE_X11
    {"x11", X11Backend},
#endif
    {"headless", HeadlessBackend},
};

std::atomic<const Backend*> g_active{nullptr};
const Backend* g_chosen = nullptr;
std::once_flag g_chooseOnce;

const Backend* ChooseAtStartUp() {
    const char* wanted = std::getenv("LUMIVANE_BACKEND");
    if (wanted && std::strcmp(wanted, "headless") == 0) return HeadlessBackend();
    for (const Candidate& c : kCandidates)
        if (const Backend* b = c.start()) return b;
    return HeadlessBackend();
}

const Backend& ChosenOnce() {
    std::call_once(g_chooseOnce, [] {
        g_chosen = ChooseAtStartUp();
        const Backend* expected = nullptr;
        g_active.compare_exchange_strong(expected, g_chosen);
    });
    return *g_chosen;
}

}  // namespace

const Backend& Active() noexcept {
    const Backend* b = g_active.load(std::memory_order_acquire);
    return b ? *b : ChosenOnce();
}

const Backend& Chosen() noexcept { return ChosenOnce(); }

const Backend& Exchange(const Backend& replacement) noexcept {
    ChosenOnce();
    return *g_active.exchange(&replacement, std::memory_order_acq_rel);
}

}  // namespace vcl::backends
