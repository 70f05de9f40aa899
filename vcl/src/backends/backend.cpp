// Start-up choice of the backend, and the exchange the recording decorator uses.
#include "backends/backend.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "backends/backend_error.hpp"
#include "backends/headless/headless_backend.hpp"
#include "backends/refused_backend.hpp"
#if LUMIVANE_HAVE_X11
#include "backends/x11/x11_backend.hpp"
#endif

namespace vcl::backends {
namespace {

// The backends of this build, in the order the automatic choice tries them: the first that
// starts is taken. Each folder's entry gives its table, or null when it cannot start here (its
// last backend error then says why). Adding a backend is its folder and one line here.
struct Candidate {
    const char* name;
    const Backend* (*start)();
    const char* needs;  // what it needs to start, for the list of accepted values
};
constexpr Candidate kCandidates[] = {
#if LUMIVANE_HAVE_X11
    {"x11", X11Backend, " (needs an X display)"},
#endif
    {"headless", HeadlessBackend, ""},
};

std::atomic<const Backend*> g_active{nullptr};
const Backend* g_chosen = nullptr;
const char* g_startUpFailure = nullptr;
char g_refusal[768];
std::once_flag g_chooseOnce;

// "x11 (needs an X display), headless; unset: the first of them that starts"
void AppendAccepted(char* out, std::size_t size) {
    std::size_t used = std::strlen(out);
    for (const Candidate& c : kCandidates) {
        const bool first = &c == kCandidates;
        used += static_cast<std::size_t>(
            std::snprintf(out + used, size > used ? size - used : 0, "%s%s%s", first ? "" : ", ", c.name, c.needs));
        if (used >= size) return;
    }
    std::snprintf(out + used, size - used, "; unset: the first of them that starts");
}

const Backend* Refuse() {
    AppendAccepted(g_refusal, sizeof g_refusal);
    g_startUpFailure = g_refusal;
    SetBackendError(ErrorSource::Platform, "LUMIVANE_BACKEND", 0, g_refusal);
    return RefusedBackend(g_refusal);
}

const Backend* ChooseAtStartUp() {
    const char* wanted = std::getenv("LUMIVANE_BACKEND");
    if (!wanted || !*wanted) {
        for (const Candidate& c : kCandidates)
            if (const Backend* b = c.start()) return b;
        return HeadlessBackend();  // not reached: headless always starts
    }
    for (const Candidate& c : kCandidates) {
        if (std::strcmp(c.name, wanted) != 0) continue;
        ClearBackendError();
        if (const Backend* b = c.start()) return b;
        const BackendError& why = LastBackendError();
        std::snprintf(g_refusal, sizeof g_refusal, "LUMIVANE_BACKEND=%s cannot start: %s; accepted: ", wanted,
                      why.source == ErrorSource::Unset ? "it did not say why" : why.text);
        return Refuse();
    }
    std::snprintf(g_refusal, sizeof g_refusal, "LUMIVANE_BACKEND=\"%s\" is not a backend of this build; accepted: ",
                  wanted);
    return Refuse();
}

const Backend& ChosenOnce() {
    std::call_once(g_chooseOnce, [] {
        g_chosen = ChooseAtStartUp();
        if (DebugEnabled()) {
            char line[64];
            std::snprintf(line, sizeof line, "backend: chose %s", g_chosen->name);
            DebugLine(line);
        }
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

const char* StartUpFailure() noexcept {
    ChosenOnce();
    return g_startUpFailure;
}

const Backend& Exchange(const Backend& replacement) noexcept {
    ChosenOnce();
    return *g_active.exchange(&replacement, std::memory_order_acq_rel);
}

}  // namespace vcl::backends
