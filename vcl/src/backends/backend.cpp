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

std::atomic<const Backend*> g_active{nullptr};
const Backend* g_chosen = nullptr;
std::once_flag g_chooseOnce;

const Backend* ChooseAtStartUp() {
    const char* wanted = std::getenv("LUMIVANE_BACKEND");
    bool headlessOnly = wanted && std::strcmp(wanted, "headless") == 0;
#if LUMIVANE_HAVE_X11
    if (!headlessOnly) {
        if (const Backend* x11 = X11Backend()) return x11;
    }
#else
    (void)headlessOnly;
#endif
    return &HeadlessBackend();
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
