// The CLIPBOARD selection: owning it, answering for it, and asking its owner.
#include "backends/x11/clipboard.hpp"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <mutex>

namespace vcl::backends::x11 {
namespace {

// A paste waits this long for the owner's answer: an owner that never answers must not hang the
// program.
constexpr std::chrono::milliseconds kAnswerWait{2000};

struct ClipboardState {
    std::mutex lock;
    ::Window window = 0;  // the hidden window that owns the selection and receives answers
    ::Atom clipboard = 0, targets = 0, utf8 = 0, text = 0, property = 0;
    bool owned = false;
    std::string content;
};

ClipboardState& State() {
    static ClipboardState* const state = new ClipboardState;
    return *state;
}

// The window and atoms, made on first use; call with the lock held.
bool Ready(const Connection& c, ClipboardState& s) {
    if (s.window) return true;
    s.window = XCreateSimpleWindow(c.x, c.root, -10, -10, 1, 1, 0, 0, 0);
    if (!s.window) return false;
    s.clipboard = XInternAtom(c.x, "CLIPBOARD", False);
    s.targets = XInternAtom(c.x, "TARGETS", False);
    s.utf8 = XInternAtom(c.x, "UTF8_STRING", False);
    s.text = XInternAtom(c.x, "TEXT", False);
    s.property = XInternAtom(c.x, "VCL_CLIPBOARD_TRANSFER", False);
    return true;
}

void Answer(const Connection& c, ClipboardState& s, const XSelectionRequestEvent& r) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = c.x;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    // Old clients name no property: the answer goes to the one named after the target.
    reply.property = r.property != None ? r.property : r.target;
    if (!s.owned || r.selection != s.clipboard) {
        reply.property = None;
    } else if (r.target == s.targets) {
        const ::Atom offered[] = {s.targets, s.utf8, XA_STRING, s.text};
        XChangeProperty(c.x, r.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 4);
    } else if (r.target == s.utf8 || r.target == XA_STRING || r.target == s.text) {
        const ::Atom type = r.target == XA_STRING ? XA_STRING : s.utf8;
        XChangeProperty(c.x, r.requestor, reply.property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(s.content.data()), static_cast<int>(s.content.size()));
    } else {
        reply.property = None;
    }
    XSendEvent(c.x, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(c.x);
}

// Waits for the owner's SelectionNotify to our window, reading the connection as it comes; other
// events stay queued for the pump.
bool AwaitNotify(const Connection& c, ::Window window, XEvent& out) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    for (;;) {
        if (XCheckTypedWindowEvent(c.x, window, SelectionNotify, &out)) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || Lost()) return false;
        pollfd p{ConnectionNumber(c.x), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
        XEventsQueued(c.x, QueuedAfterReading);
    }
}

// Asks the owner for the selection as target; the text in out when it answered with some.
bool Convert(const Connection& c, ClipboardState& s, ::Atom target, std::string* out) {
    XDeleteProperty(c.x, s.window, s.property);
    XConvertSelection(c.x, s.clipboard, target, s.property, s.window, CurrentTime);
    XFlush(c.x);
    XEvent event;
    if (!AwaitNotify(c, s.window, event) || event.xselection.property == None) return false;
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c.x, s.window, s.property, 0, 1L << 24, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
        return false;
    const bool text = data && format == 8 && (type == s.utf8 || type == XA_STRING);
    if (text) out->assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
}

}  // namespace

bool SetClipboardText(const char* utf8, std::size_t length) {
    const Connection* c = Open();
    if (!c || (!utf8 && length)) return false;
    ClipboardState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    if (!Ready(*c, s)) return false;
    s.content.assign(utf8 ? utf8 : "", length);
    XSetSelectionOwner(c->x, s.clipboard, s.window, CurrentTime);
    s.owned = XGetSelectionOwner(c->x, s.clipboard) == s.window;
    return s.owned;
}

bool GetClipboardText(std::string* out) {
    const Connection* c = Open();
    if (!c || !out) return false;
    out->clear();
    ClipboardState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    if (!Ready(*c, s)) return false;
    const ::Window owner = XGetSelectionOwner(c->x, s.clipboard);
    if (owner == None) return false;
    if (owner == s.window && s.owned) {
        *out = s.content;
        return true;
    }
    return Convert(*c, s, s.utf8, out) || Convert(*c, s, XA_STRING, out);
}

bool HandleSelectionEvent(const Connection& c, const XEvent& event) {
    if (event.type != SelectionRequest && event.type != SelectionClear) return false;
    ClipboardState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.window || event.xany.window != s.window) return false;
    if (event.type == SelectionClear) {
        if (event.xselectionclear.selection == s.clipboard) s.owned = false;
    } else {
        Answer(c, s, event.xselectionrequest);
    }
    return true;
}

}  // namespace vcl::backends::x11
