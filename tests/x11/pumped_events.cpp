/*
 * Turns one run of the backend's pump into a vector the tests can compare, and words events for
 * their failure messages. Pump syncs the product with the server, empties the shared g_delivered,
 * has PumpEvents fill it through Collect and moves it out to the caller. OfKinds then narrows such
 * a result, so that unrelated events do not upset a test's counts.
 */
#include "x11/pumped_events.hpp"

#include <algorithm>

#include "x11/x_observer.hpp"

namespace vcl::backends {

const char* KindName(WindowEventKind kind) {
    switch (kind) {
        case WindowEventKind::Expose: return "Expose";
        case WindowEventKind::Configure: return "Configure";
        case WindowEventKind::Mapped: return "Mapped";
        case WindowEventKind::Unmapped: return "Unmapped";
        case WindowEventKind::ButtonPress: return "ButtonPress";
        case WindowEventKind::ButtonRelease: return "ButtonRelease";
        case WindowEventKind::Motion: return "Motion";
        case WindowEventKind::Enter: return "Enter";
        case WindowEventKind::Leave: return "Leave";
        case WindowEventKind::KeyPress: return "KeyPress";
        case WindowEventKind::KeyRelease: return "KeyRelease";
        case WindowEventKind::FocusIn: return "FocusIn";
        case WindowEventKind::FocusOut: return "FocusOut";
        case WindowEventKind::CloseRequest: return "CloseRequest";
    }
    return "?";
}

// GoogleTest finds this through the namespace of WindowEvent, so it has to stay in that namespace.
// Hex sticks to a stream, hence the return to decimal before the button and at the end.
void PrintTo(const WindowEvent& e, std::ostream* os) {
    *os << KindName(e.kind) << " of surface " << e.surface << " at " << e.x << "," << e.y << " size " << e.width
        << "x" << e.height << " root " << e.rootX << "," << e.rootY << " state 0x" << std::hex << e.state
        << " button " << std::dec << static_cast<int>(e.button) << " vk 0x" << std::hex << e.virtualKey << " char U+"
        << static_cast<unsigned>(e.character) << std::dec << (e.repeat ? " repeat" : "");
}

}  // namespace vcl::backends

namespace pumped {
namespace {
std::vector<WindowEvent> g_delivered;
void Collect(const WindowEvent& e) { g_delivered.push_back(e); }
}  // namespace

std::vector<WindowEvent> Pump() {
    xobserver::SyncProduct();
    g_delivered.clear();
    B().PumpEvents(Collect);
    // The move leaves the vector in an unspecified state, which the clear in the next call
    // settles.
    return std::move(g_delivered);
}

std::vector<WindowEvent> OfKinds(const std::vector<WindowEvent>& events, std::initializer_list<WindowEventKind> kinds) {
    std::vector<WindowEvent> kept;
    for (const WindowEvent& e : events)
        if (std::find(kinds.begin(), kinds.end(), e.kind) != kinds.end()) kept.push_back(e);
    return kept;
}

}  // namespace pumped
