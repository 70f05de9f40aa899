// The test's own clipboard client, in plain Xlib.
#include "interactive/selection_client.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>

#include "backends/x11/display_opening.hpp"

namespace xclipboard {
namespace {

// Each Owner thread and each Fetch makes its own Connection, so no Display is shared between
// threads. When the display can't be opened, x is null and the ids stay 0; callers check x before
// anything else.
struct Connection {
    Display* x = vcl::backends::x11::OpenXDisplay().display;
    Window window = 0;
    Atom selection = 0, utf8 = 0, property = 0;
    explicit Connection(const char* selectionName) {
        if (!x) return;
        window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
        selection = XInternAtom(x, selectionName, False);
        utf8 = XInternAtom(x, "UTF8_STRING", False);
        property = XInternAtom(x, "TEST_CLIPBOARD", False);
    }
    ~Connection() {
        if (x) XCloseDisplay(x);
    }
    // The next event, waiting up to ms; false when none came.
    bool Next(XEvent& e, int ms) {
        // Events Xlib has already read sit in its queue, where poll on the socket can't see them,
        // so the queue is asked first. The second XPending matters too: the socket can wake
        // without a whole event, and XNextEvent would then block past ms.
        if (XPending(x) == 0) {
            pollfd p{ConnectionNumber(x), POLLIN, 0};
            if (poll(&p, 1, ms) <= 0 || XPending(x) == 0) return false;
        }
        XNextEvent(x, &e);
        return true;
    }
};

}  // namespace

Owner::Owner(std::string Text, const char* Selection) : text_(std::move(Text)), selection_(Selection) {
    // Returns only once Serve has settled owning_, so Owning() is meaningful straight after
    // construction. Serve must fulfil ready_ on every path, or this wait hangs.
    std::future<void> ready = ready_.get_future();
    thread_ = std::thread([this] { Serve(); });
    ready.wait();
}

Owner::~Owner() {
    // Serve looks at the flag between waits of at most 20 ms, and the join keeps the members it
    // uses alive until it has left.
    stop_ = true;
    thread_.join();
}

void Owner::Serve() {
    Connection c(selection_);
    if (!c.x) {
        ready_.set_value();
        return;
    }
    XSetSelectionOwner(c.x, c.selection, c.window, CurrentTime);
    owning_ = XGetSelectionOwner(c.x, c.selection) == c.window;
    ready_.set_value();
    while (!stop_) {
        XEvent e;
        if (!c.Next(e, 20)) continue;
        if (e.type == SelectionClear) owning_ = false;
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent& r = e.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.time = r.time;
        // None tells the requestor it is refused. Any target but UTF8_STRING gets that answer
        // rather than silence, so the asker need not wait for a timeout.
        reply.property = None;
        if (r.target == c.utf8 && r.property != None) {
            // The text must be in place before the notify goes out, since the requestor reads the
            // property on receiving it.
            XChangeProperty(c.x, r.requestor, r.property, c.utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
            reply.property = r.property;
        }
        XSendEvent(c.x, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(c.x);
    }
}

std::future<std::string> Fetch(const char* Selection) {
    // The lambda keeps only the pointer, so the name must outlive the call. The future's
    // destructor waits for the task to end.
    return std::async(std::launch::async, [Selection]() -> std::string {
        Connection c(Selection);
        if (!c.x) return "<none>";
        XConvertSelection(c.x, c.selection, c.utf8, c.property, c.window, CurrentTime);
        XFlush(c.x);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            XEvent e;
            if (!c.Next(e, 50) || e.type != SelectionNotify) continue;
            if (e.xselection.property == None) return "<none>";
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            // The length counts 32-bit units, so 1 << 20 allows 4 MiB; True deletes the property
            // once it is read to the end.
            XGetWindowProperty(c.x, c.window, c.property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                               &after, &data);
            std::string text = data ? std::string(reinterpret_cast<char*>(data), count) : "<none>";
            if (data) XFree(data);
            return text;
        }
        return "<no answer>";
    });
}

}  // namespace xclipboard
