#include "backends/x11/event_kinds.hpp"  // first: before Xlib's macros
#include "backends/x11/event_pump.hpp"

#include "backends/x11/glx_context.hpp"

#include <bitset>

// The headers that bring in window_surface.hpp go first: it includes Xlib after what it needs.
#include "backends/x11/input_method.hpp"
#include "backends/x11/surface_registry.hpp"
#include "backends/x11/atoms.hpp"
#include "backends/x11/key_translation.hpp"
#include "backends/x11/x_connection.hpp"
#include <X11/Xutil.h>

#include "backends/x11/clipboard.hpp"

namespace vcl::backends::x11 {
namespace {

using Deliver = void (*)(const WindowEvent&);

// The pump's own state; one thread pumps.
std::uint32_t g_lastTime = 0;
std::bitset<256> g_keysDown;  // by keycode: a press of a key already down is a repeat

WindowEvent EventOf(WindowEventKind kind, WindowSurface& s, Time time = CurrentTime) {
    if (time != CurrentTime) g_lastTime = static_cast<std::uint32_t>(time);
    WindowEvent e{};
    e.kind = kind;
    e.surface = &s;
    e.time = g_lastTime;
    return e;
}

unsigned InputStateOf(unsigned x) {
    unsigned state = 0;
    if (x & ShiftMask) state |= kShiftDown;
    if (x & ControlMask) state |= kControlDown;
    if (x & Mod1Mask) state |= kAltDown;
    if (x & Button1Mask) state |= kLeftButtonDown;
    if (x & Button2Mask) state |= kMiddleButtonDown;
    if (x & Button3Mask) state |= kRightButtonDown;
    return state;
}

template <typename PointerEvent>
void SetPointer(WindowEvent& e, const PointerEvent& p) {
    e.x = p.x;
    e.y = p.y;
    e.rootX = p.x_root;
    e.rootY = p.y_root;
    e.state = InputStateOf(p.state);
}

void DeliverExpose(const XExposeEvent& x, WindowSurface& s, Deliver deliver) {
    WindowEvent e = EventOf(kinds::kExpose, s);
    e.x = x.x;
    e.y = x.y;
    e.width = x.width;
    e.height = x.height;
    deliver(e);
}

// The notification says what the window was like when it was sent; where it is now is asked of
// the server, which has by then carried out all our requests: only what somebody else changed
// differs from what we know. Later notifications of the window in the queue are answered by the
// same question.
void DeliverConfigure(const Connection& c, WindowSurface& s, Deliver deliver) {
    XEvent later;
    while (XCheckTypedWindowEvent(c.x, s.window, ConfigureNotify, &later)) {
    }
    ::Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(c.x, s.window, &root, &x, &y, &width, &height, &border, &depth)) return;
    if (!XTranslateCoordinates(c.x, s.window, c.root, 0, 0, &x, &y, &child)) return;
    const KnownGeometry now{x, y, static_cast<int>(width), static_cast<int>(height), s.known.mapped};
    if (now.x == s.known.x && now.y == s.known.y && now.width == s.known.width && now.height == s.known.height) return;
    s.known = now;
    WindowEvent e = EventOf(kinds::kConfigure, s);
    e.x = now.x;
    e.y = now.y;
    e.width = now.width;
    e.height = now.height;
    deliver(e);
}

void DeliverMapping(const Connection& c, WindowSurface& s, Deliver deliver) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(c.x, s.window, &a)) return;
    const bool mapped = a.map_state != IsUnmapped;
    if (mapped == s.known.mapped) return;
    s.known.mapped = mapped;
    deliver(EventOf(mapped ? kinds::kMapped : kinds::kUnmapped, s));
}

void DeliverButton(const XButtonEvent& b, WindowSurface& s, Deliver deliver) {
    static constexpr MouseButton kButtons[] = {MouseButton::Left,      MouseButton::Middle,   MouseButton::Right,
                                               MouseButton::WheelUp,   MouseButton::WheelDown, MouseButton::WheelLeft,
                                               MouseButton::WheelRight};
    if (b.button < 1 || b.button > 7) return;  // the side buttons have no Win32 message here
    const bool press = b.type == ButtonPress;
    if (!press && b.button >= 4) return;
    WindowEvent e = EventOf(press ? kinds::kButtonPress : kinds::kButtonRelease, s, b.time);
    SetPointer(e, b);
    e.button = kButtons[b.button - 1];
    deliver(e);
}

void DeliverMotion(const Connection& c, XEvent& event, WindowSurface& s, Deliver deliver) {
    XEvent next;
    while (XEventsQueued(c.x, QueuedAlready) > 0) {
        XPeekEvent(c.x, &next);
        if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window ||
            next.xmotion.state != event.xmotion.state)
            break;
        XNextEvent(c.x, &event);
    }
    WindowEvent e = EventOf(kinds::kMotion, s, event.xmotion.time);
    SetPointer(e, event.xmotion);
    deliver(e);
}

void DeliverCrossing(const XCrossingEvent& x, WindowSurface& s, Deliver deliver) {
    if (x.mode != NotifyNormal || x.detail == NotifyVirtual || x.detail == NotifyNonlinearVirtual) return;
    WindowEvent e = EventOf(x.type == EnterNotify ? kinds::kEnter : kinds::kLeave, s, x.time);
    SetPointer(e, x);
    deliver(e);
}

void DeliverKey(XKeyEvent& key, WindowSurface& s, Deliver deliver) {
    WindowSurface* top = s.TopLevel() ? &s : FindSurface(s.topLevelWindow);
    if (!top) return;
    const bool press = key.type == KeyPress;
    WindowEvent e = EventOf(press ? kinds::kKeyPress : kinds::kKeyRelease, *top, key.time);
    e.state = InputStateOf(key.state);
    // Keycode 0 is a character that the input method composed: no key of its own.
    e.virtualKey = key.keycode ? VirtualKeyOf(key) : 0;
    const unsigned code = key.keycode & 0xFF;
    if (press) {
        e.character = TypedCharacter(top, key);
        e.repeat = key.keycode && g_keysDown.test(code);
        if (key.keycode) g_keysDown.set(code);
    } else {
        g_keysDown.reset(code);
    }
    deliver(e);
}

void DeliverFocus(const XFocusChangeEvent& f, WindowSurface& s, Deliver deliver) {
    if (!s.TopLevel() || f.mode == NotifyGrab || f.mode == NotifyUngrab) return;
    if (f.detail == NotifyInferior || f.detail == NotifyPointer || f.detail == NotifyVirtual ||
        f.detail == NotifyPointerRoot || f.detail == NotifyDetailNone)
        return;
    const bool in = f.type == FocusIn;
    if (in == s.focused) return;
    s.focused = in;
    FocusInputContext(s, in);
    // Keys released while another window has the keyboard are never heard of.
    if (!in) g_keysDown.reset();
    deliver(EventOf(in ? kinds::kFocusIn : kinds::kFocusOut, s));
}

void DeliverClientMessage(const Connection& c, const XClientMessageEvent& m, WindowSurface& s, Deliver deliver) {
    const Atoms& atoms = TheAtoms(c);
    if (!s.TopLevel() || m.message_type != atoms.wmProtocols || m.format != 32 ||
        static_cast<::Atom>(m.data.l[0]) != atoms.wmDeleteWindow)
        return;
    deliver(EventOf(kinds::kCloseRequest, s, static_cast<Time>(m.data.l[1])));
}

void Dispatch(const Connection& c, XEvent& event, Deliver deliver) {
    WindowSurface* s = FindSurface(event.xany.window);
    const bool key = event.type == KeyPress || event.type == KeyRelease;
    WindowSurface* top = key && s ? (s->TopLevel() ? s : FindSurface(s->topLevelWindow)) : nullptr;
    if (TakenByInputMethod(c, event, top)) return;
    if (event.type == MappingNotify) {
        if (event.xmapping.request != MappingPointer) XRefreshKeyboardMapping(&event.xmapping);
        return;
    }
    if (HandleSelectionEvent(c, event)) return;
    if (!s) return;
    switch (event.type) {
        case Expose:
            DeliverExpose(event.xexpose, *s, deliver);
            break;
        case ConfigureNotify:
            if (s->TopLevel() && event.xconfigure.window == event.xconfigure.event) DeliverConfigure(c, *s, deliver);
            break;
        case MapNotify:
        case UnmapNotify:
            if (s->TopLevel() && event.xmap.window == event.xmap.event) DeliverMapping(c, *s, deliver);
            break;
        case ButtonPress:
        case ButtonRelease:
            DeliverButton(event.xbutton, *s, deliver);
            break;
        case MotionNotify:
            DeliverMotion(c, event, *s, deliver);
            break;
        case EnterNotify:
        case LeaveNotify:
            DeliverCrossing(event.xcrossing, *s, deliver);
            break;
        case KeyPress:
        case KeyRelease:
            DeliverKey(event.xkey, *s, deliver);
            break;
        case FocusIn:
        case FocusOut:
            DeliverFocus(event.xfocus, *s, deliver);
            break;
        case ClientMessage:
            DeliverClientMessage(c, event.xclient, *s, deliver);
            break;
        default:
            break;
    }
}

void Discard(const WindowEvent&) {}

}  // namespace

int EventDescriptor() {
    const Connection* c = Open();
    return c ? ConnectionNumber(c->x) : -1;
}

bool PumpEvents(Deliver deliver) {
    const Connection* c = Open();
    if (!c) return false;
    if (!deliver) deliver = Discard;
    // XPending sends what we asked for and reads what has come, without waiting; a dead
    // connection shows there (Xlib's I/O error), and the pump stops at once.
    while (!Lost() && XPending(c->x) > 0) {
        XEvent event;
        XNextEvent(c->x, &event);
        Dispatch(*c, event, deliver);
    }
    if (!Lost()) return true;
    GlxReleaseAfterLoss();  // the thread's paints do nothing from now on (glx_context.hpp)
    return false;
}

const char* ConnectionError() { return LossMessage(); }

}  // namespace vcl::backends::x11
