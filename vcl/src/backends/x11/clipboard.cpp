// The CLIPBOARD and PRIMARY selections: owning them, answering for them, and asking their owners.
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

// What this process offers as one selection.
struct Offer {
    ::Atom selection = 0;
    bool owned = false;
    std::string content;
};

struct ClipboardState {
    std::mutex lock;
    ::Window window = 0;  // the hidden window that owns the selections and receives answers
    ::Atom targets = 0, utf8 = 0, text = 0, property = 0;
    Offer clipboard, primary;

    Offer* OfferFor(::Atom selection) {
        return selection == clipboard.selection ? &clipboard : selection == primary.selection ? &primary : nullptr;
    }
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
    s.clipboard.selection = XInternAtom(c.x, "CLIPBOARD", False);
    s.primary.selection = XA_PRIMARY;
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
    const Offer* offer = s.OfferFor(r.selection);
    if (!offer || !offer->owned) {
        reply.property = None;
    } else if (r.target == s.targets) {
        const ::Atom offered[] = {s.targets, s.utf8, XA_STRING, s.text};
        XChangeProperty(c.x, r.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 4);
    } else if (r.target == s.utf8 || r.target == XA_STRING || r.target == s.text) {
        const ::Atom type = r.target == XA_STRING ? XA_STRING : s.utf8;
        XChangeProperty(c.x, r.requestor, reply.property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offer->content.data()),
                        static_cast<int>(offer->content.size()));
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
bool Convert(const Connection& c, ClipboardState& s, ::Atom selection, ::Atom target, std::string* out) {
    XDeleteProperty(c.x, s.window, s.property);
    XConvertSelection(c.x, selection, target, s.property, s.window, CurrentTime);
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

// Makes this process the owner of one selection, offering the text.
bool OfferText(Offer ClipboardState::*which, const char* utf8, std::size_t length) {
    const Connection* c = Open();
    if (!c || (!utf8 && length)) return false;
    ClipboardState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    if (!Ready(*c, s)) return false;
    Offer& offer = s.*which;
    offer.content.assign(utf8 ? utf8 : "", length);
    // Still ours (the server sends SelectionClear when another client takes it, and the pump
    // sees that before any later input): the new text is simply what we answer with. So a drag
    // that changes the selection at every motion asks nothing of the server.
    if (offer.owned) return true;
    XSetSelectionOwner(c->x, offer.selection, s.window, CurrentTime);
    offer.owned = XGetSelectionOwner(c->x, offer.selection) == s.window;
    return offer.owned;
}

// One selection's text: this process's own offer, or what its owner answers.
bool TakeText(Offer ClipboardState::*which, std::string* out) {
    const Connection* c = Open();
    if (!c || !out) return false;
    out->clear();
    ClipboardState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    if (!Ready(*c, s)) return false;
    const Offer& offer = s.*which;
    const ::Window owner = XGetSelectionOwner(c->x, offer.selection);
    if (owner == None) return false;
    if (owner == s.window && offer.owned) {
        *out = offer.content;
        return true;
    }
    return Convert(*c, s, offer.selection, s.utf8, out) || Convert(*c, s, offer.selection, XA_STRING, out);
}

}  // namespace

bool SetClipboardText(const char* utf8, std::size_t length) { return OfferText(&ClipboardState::clipboard, utf8, length); }
bool GetClipboardText(std::string* out) { return TakeText(&ClipboardState::clipboard, out); }
bool SetPrimaryText(const char* utf8, std::size_t length) { return OfferText(&ClipboardState::primary, utf8, length); }
bool GetPrimaryText(std::string* out) { return TakeText(&ClipboardState::primary, out); }

bool HandleSelectionEvent(const Connection& c, const XEvent& event) {
    if (event.type != SelectionRequest && event.type != SelectionClear) return false;
    ClipboardState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.window || event.xany.window != s.window) return false;
    if (event.type == SelectionClear) {
        if (Offer* offer = s.OfferFor(event.xselectionclear.selection)) offer->owned = false;
    } else {
        Answer(c, s, event.xselectionrequest);
    }
    return true;
}

}  // namespace vcl::backends::x11
