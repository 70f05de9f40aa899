// The window system's events as Win32 messages. Input is posted (in arrival order, behind what
// the program posted); what changes a window's state (its size, its activation) is done at once,
// with the messages Win32 sends for it.
#include "win32/window_events.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <unordered_map>

#include "vcl/Messages.hpp"
#include "win32/window.hpp"
#include "win32/window_lifetime.hpp"

namespace vcl::win32 {

using backends::WindowEvent;
using backends::WindowEventKind;

namespace {

std::mutex g_surfaceLock;
std::unordered_map<backends::Surface*, HWND>& WindowsOfSurfaces() {
    static auto* const map = new std::unordered_map<backends::Surface*, HWND>;
    return *map;
}

HWND WindowOfSurface(backends::Surface* surface) {
    std::lock_guard<std::mutex> g(g_surfaceLock);
    auto it = WindowsOfSurfaces().find(surface);
    return it == WindowsOfSurfaces().end() ? nullptr : it->second;
}

// The pointer's last position, x in the high half and y in the low half.
std::atomic<std::uint64_t> g_pointer{0};

void NotePointer(int x, int y) {
    g_pointer.store(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 | static_cast<std::uint32_t>(y),
                    std::memory_order_relaxed);
}

// Events a PumpEvents call handed over, translated after it returned: a window procedure that
// runs during the translation may retrieve messages (and so pump) itself, and a backend need not
// be re-entered from inside its own pump. Every level takes from the front, so order holds.
thread_local std::deque<WindowEvent> t_pumped;

void Collect(const WindowEvent& event) { t_pumped.push_back(event); }

// One pump gives what has arrived; a few more catch what came in while the last lot was being
// translated. A flood stops after this many and is continued by the next retrieval.
constexpr int kPumpRounds = 8;

WORD Signed16(LONG v) { return static_cast<WORD>(static_cast<SHORT>(std::clamp<LONG>(v, -32768, 32767))); }
LPARAM PointParam(POINT p) { return MAKELPARAM(Signed16(p.x), Signed16(p.y)); }

// ---- Key state --------------------------------------------------------------------------------

void SetDown(ThreadInput& in, int vk, bool down) {
    if (down) in.keys[vk] |= kKeyDown;
    else in.keys[vk] &= static_cast<std::uint8_t>(~kKeyDown);
}

// A press toggles the key, its repeats do not.
void Press(ThreadInput& in, int vk) {
    if (!(in.keys[vk] & kKeyDown)) in.keys[vk] ^= kKeyToggled;
    in.keys[vk] |= kKeyDown;
}

// The modifiers and buttons an event reports as held.
void SyncHeld(ThreadInput& in, unsigned state) {
    SetDown(in, VK_SHIFT, state & backends::kShiftDown);
    SetDown(in, VK_CONTROL, state & backends::kControlDown);
    SetDown(in, VK_MENU, state & backends::kAltDown);
    SetDown(in, VK_LBUTTON, state & backends::kLeftButtonDown);
    SetDown(in, VK_MBUTTON, state & backends::kMiddleButtonDown);
    SetDown(in, VK_RBUTTON, state & backends::kRightButtonDown);
}

// The left and right keys of a pair report as the pair's key in messages.
int GenericKey(int vk) {
    switch (vk) {
        case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
        case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
        case VK_LMENU: case VK_RMENU: return VK_MENU;
        default: return vk;
    }
}

// ---- Mouse ------------------------------------------------------------------------------------

bool IsWheel(backends::MouseButton b) {
    using backends::MouseButton;
    return b == MouseButton::WheelUp || b == MouseButton::WheelDown || b == MouseButton::WheelLeft ||
           b == MouseButton::WheelRight;
}

unsigned ButtonBit(backends::MouseButton b) {
    switch (b) {
        case backends::MouseButton::Left: return backends::kLeftButtonDown;
        case backends::MouseButton::Middle: return backends::kMiddleButtonDown;
        case backends::MouseButton::Right: return backends::kRightButtonDown;
        default: return 0;
    }
}

UINT DownMessage(backends::MouseButton b) {
    switch (b) {
        case backends::MouseButton::Left: return WM_LBUTTONDOWN;
        case backends::MouseButton::Middle: return WM_MBUTTONDOWN;
        default: return WM_RBUTTONDOWN;
    }
}
// WM_xBUTTONUP and WM_xBUTTONDBLCLK follow their WM_xBUTTONDOWN.
constexpr UINT kUpAfterDown = 1, kDoubleAfterDown = 2;

// The buttons and modifiers as they are once the event has happened (a press sets its button,
// a release clears it), as mouse messages report them.
unsigned StateAfter(const WindowEvent& e) {
    if (e.kind == WindowEventKind::ButtonPress) return e.state | ButtonBit(e.button);
    if (e.kind == WindowEventKind::ButtonRelease) return e.state & ~ButtonBit(e.button);
    return e.state;
}

WPARAM MouseKeys(unsigned state) {
    WPARAM k = 0;
    if (state & backends::kLeftButtonDown) k |= MK_LBUTTON;
    if (state & backends::kRightButtonDown) k |= MK_RBUTTON;
    if (state & backends::kMiddleButtonDown) k |= MK_MBUTTON;
    if (state & backends::kShiftDown) k |= MK_SHIFT;
    if (state & backends::kControlDown) k |= MK_CONTROL;
    return k;
}

struct MouseTarget {
    HWND hwnd = nullptr;
    POINT client{0, 0};
};

// Who gets a mouse message made over eventWindow: the capture window, wherever the pointer is;
// else the window itself when it is visible, or, when it or an ancestor is disabled, the parent
// of the outermost disabled one (nobody when that is a top-level window).
MouseTarget RouteMouse(const ThreadInput& in, HWND eventWindow, int x, int y) {
    POINT screen{x, y};
    ClientToScreen(eventWindow, &screen);
    MouseTarget t;
    if (in.capture && LookupWindow(in.capture)) {
        t.hwnd = in.capture;
    } else {
        Window* w = LookupWindow(eventWindow);
        if (!w || !WindowVisible(*w)) return {};
        t.hwnd = eventWindow;
        for (Window* v = w; v; v = LookupWindow(v->parent))
            if (v->style & WS_DISABLED) t.hwnd = v->parent;
        if (!t.hwnd) return {};
    }
    t.client = screen;
    ScreenToClient(t.hwnd, &t.client);
    return t;
}

bool WantsDoubleClicks(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    return w && w->windowClass && (w->windowClass->wc.style & CS_DBLCLKS);
}

// A second press of the same button on the same window, soon enough and inside the rectangle
// SM_CXDOUBLECLK x SM_CYDOUBLECLK centred on the first.
bool CompletesDoubleClick(const LastClick& last, HWND hwnd, UINT down, DWORD time, POINT at) {
    return last.hwnd == hwnd && last.button == down && time - last.time <= GetDoubleClickTime() &&
           std::abs(at.x - last.at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(at.y - last.at.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

MSG MouseMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const WindowEvent& e) {
    return MSG{hwnd, message, wParam, lParam, MessageTime(), {e.rootX, e.rootY}};
}

// Wheels turn for the keyboard's window: the focus when it is in the pointer's top-level window,
// else that window, found when the message is retrieved (see QueuedMessage).
void TranslateWheel(MessageQueue& q, HWND eventWindow, const WindowEvent& e) {
    using backends::MouseButton;
    bool horizontal = e.button == MouseButton::WheelLeft || e.button == MouseButton::WheelRight;
    int delta = (e.button == MouseButton::WheelUp || e.button == MouseButton::WheelRight) ? WHEEL_DELTA : -WHEEL_DELTA;
    WPARAM wParam = MAKEWPARAM(static_cast<WORD>(MouseKeys(e.state)), static_cast<WORD>(static_cast<SHORT>(delta)));
    PostInput(q, MouseMessage(TopLevelOf(eventWindow), horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wParam,
                              PointParam({e.rootX, e.rootY}), e),
              e.state, true);
}

void TranslateButton(MessageQueue& q, HWND eventWindow, const WindowEvent& e) {
    ThreadInput& in = q.input;
    bool press = e.kind == WindowEventKind::ButtonPress;
    if (IsWheel(e.button)) {
        if (press) TranslateWheel(q, eventWindow, e);  // a wheel's release says nothing more
        return;
    }
    MouseTarget t = RouteMouse(in, eventWindow, e.x, e.y);
    if (!t.hwnd) return;
    UINT down = DownMessage(e.button);
    UINT message = press ? down : down + kUpAfterDown;
    if (press) {
        // A click in a window that is not active activates it before the click is seen.
        HWND top = TopLevelOf(t.hwnd);
        Window* topWindow = LookupWindow(top);
        if (!in.capture && top != in.active && topWindow && !IsPopupWindow(*topWindow)) {
            ActivateWindow(top, WA_CLICKACTIVE, true);
            if (!LookupWindow(t.hwnd)) return;
        }
        POINT at{e.rootX, e.rootY};
        if (WantsDoubleClicks(t.hwnd) && CompletesDoubleClick(in.lastClick, t.hwnd, down, e.time, at)) {
            message = down + kDoubleAfterDown;
            in.lastClick = {};  // a third press starts again
        } else {
            in.lastClick = {t.hwnd, down, e.time, at};
        }
    }
    PostInput(q, MouseMessage(t.hwnd, message, MouseKeys(StateAfter(e)), PointParam(t.client), e), e.state, false);
}

void TranslateMotion(MessageQueue& q, HWND eventWindow, const WindowEvent& e) {
    MouseTarget t = RouteMouse(q.input, eventWindow, e.x, e.y);
    if (!t.hwnd) return;
    PostInput(q, MouseMessage(t.hwnd, WM_MOUSEMOVE, MouseKeys(e.state), PointParam(t.client), e), e.state, false, true);
}

void TranslateLeave(MessageQueue& q, HWND eventWindow, const WindowEvent& e) {
    if (eventWindow == q.input.capture) return;  // it still gets every mouse message
    PostToQueue(q, MouseMessage(eventWindow, WM_MOUSELEAVE, 0, 0, e));
}

// ---- Keyboard ---------------------------------------------------------------------------------

constexpr LPARAM kKeyAltHeld = LPARAM{1} << 29;
constexpr LPARAM kKeyWasDown = LPARAM{1} << 30;
constexpr LPARAM kKeyReleased = static_cast<LPARAM>(0x80000000u);

// Keys are queued for the event's top-level window and go to its focus window when they are
// retrieved (a disabled one gets nothing). WM_SYSKEYDOWN / WM_SYSKEYUP while Alt is held without
// Ctrl (Ctrl+Alt is how some layouts type characters: those stay WM_KEYDOWN and WM_CHAR). The
// character a key typed travels with its key down, and TranslateMessage posts it as WM_CHAR
// (WM_SYSCHAR), its code point as it is: Latin-1 for codes up to 0xFF, the Unicode code point
// above. A key the program does not translate (a dialog key) types nothing.
void TranslateKey(MessageQueue& q, HWND eventWindow, const WindowEvent& e) {
    bool press = e.kind == WindowEventKind::KeyPress;
    int vk = static_cast<int>(e.virtualKey & 0xFF);
    HWND top = TopLevelOf(eventWindow);
    POINT at = LastPointerPosition();
    if (vk == 0) {
        // What an input method composed comes without a key of its own: only its character.
        if (press && e.character)
            PostInput(q, MSG{top, WM_CHAR, static_cast<WPARAM>(e.character), 1, MessageTime(), at}, e.state, true);
        return;
    }

    int generic = GenericKey(vk);
    bool alt = (e.state & backends::kAltDown) || (press && generic == VK_MENU);
    bool ctrl = (e.state & backends::kControlDown) != 0;
    bool sys = alt && !ctrl;
    LPARAM data = 1 | (alt ? kKeyAltHeld : 0);
    if (press && e.repeat) data |= kKeyWasDown;
    if (!press) data |= kKeyWasDown | kKeyReleased;
    UINT message = press ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    const MSG key{top, message, static_cast<WPARAM>(generic), data, MessageTime(), at};
    if (press) PostKeyDown(q, key, e.state, static_cast<WPARAM>(e.character));
    else PostInput(q, key, e.state, true);
}

// ---- The window itself ------------------------------------------------------------------------

// Moved or sized from outside: the window follows (the window system's window already has the
// size), is told as SetWindowPos tells it, and is drawn again when its size changed.
void TranslateConfigure(Window& w, const WindowEvent& e) {
    if (w.parent) return;  // only top-level windows are placed by the window system
    int width = std::max(e.width, 0), height = std::max(e.height, 0);
    bool moved = e.x != w.x || e.y != w.y;
    bool resized = width != w.width || height != w.height;
    if (!moved && !resized) return;
    if (resized && w.surface) backends::Active().ResizeSurface(w.surface, width, height);
    w.x = e.x, w.y = e.y, w.width = width, w.height = height;
    if (resized) AddToUpdate(w, nullptr, true);
    WINDOWPOS pos{w.handle, nullptr, e.x, e.y, width, height,
                  SWP_NOZORDER | SWP_NOACTIVATE | (resized ? 0 : SWP_NOCLIENTSIZE) | (moved ? 0 : SWP_NOCLIENTMOVE)};
    SendMessageA(w.handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

LPARAM SizeParam(const Window& w) {
    return MAKELPARAM(static_cast<WORD>(std::clamp(w.width, 0, 0xFFFF)), static_cast<WORD>(std::clamp(w.height, 0, 0xFFFF)));
}

// Iconified and de-iconified from outside. An unmap of a window the program hid is its own doing.
void TranslateMapping(Window& w, bool mapped) {
    if (w.parent || !(w.style & WS_VISIBLE) || w.minimized != mapped) return;
    w.minimized = !mapped;
    if (mapped) AddToUpdate(w, nullptr, true);
    SendMessageA(w.handle, WM_SIZE, mapped ? SIZE_RESTORED : SIZE_MINIMIZED, SizeParam(w));
}

void Translate(MessageQueue& q, HWND hwnd, const WindowEvent& e) {
    Window* w = LookupWindow(hwnd);
    if (!w) return;
    if (e.kind == WindowEventKind::ButtonPress || e.kind == WindowEventKind::ButtonRelease ||
        e.kind == WindowEventKind::Motion || e.kind == WindowEventKind::Enter || e.kind == WindowEventKind::Leave)
        NotePointer(e.rootX, e.rootY);
    switch (e.kind) {
        case WindowEventKind::Expose: {
            RECT r{e.x, e.y, e.x + e.width, e.y + e.height};
            AddToUpdate(*w, &r, true);
            break;
        }
        case WindowEventKind::Configure: TranslateConfigure(*w, e); break;
        case WindowEventKind::Mapped: TranslateMapping(*w, true); break;
        case WindowEventKind::Unmapped: TranslateMapping(*w, false); break;
        case WindowEventKind::ButtonPress:
        case WindowEventKind::ButtonRelease: TranslateButton(q, hwnd, e); break;
        case WindowEventKind::Motion:
        case WindowEventKind::Enter: TranslateMotion(q, hwnd, e); break;
        case WindowEventKind::Leave: TranslateLeave(q, hwnd, e); break;
        case WindowEventKind::KeyPress:
        case WindowEventKind::KeyRelease: TranslateKey(q, hwnd, e); break;
        case WindowEventKind::FocusIn: ActivateWindow(TopLevelOf(hwnd), WA_ACTIVE, false); break;
        case WindowEventKind::FocusOut:
            if (q.input.active == TopLevelOf(hwnd)) ActivateWindow(nullptr, WA_INACTIVE, false);
            break;
        case WindowEventKind::CloseRequest: PostMessageA(TopLevelOf(hwnd), WM_CLOSE, 0, 0); break;
    }
}

void TranslateForeignEvents(MessageQueue& q) {
    for (;;) {
        WindowEvent e;
        {
            std::lock_guard<std::mutex> g(q.lock);
            if (q.foreignEvents.empty()) return;
            e = q.foreignEvents.front();
            q.foreignEvents.pop_front();
        }
        DeliverWindowEvent(e);
    }
}

}  // namespace

HWND KeyboardTarget(const ThreadInput& in, HWND top) {
    HWND target = in.focus && TopLevelOf(in.focus) == top ? in.focus : top;
    Window* w = LookupWindow(target);
    return w && WindowAndAncestorsEnabled(*w) ? target : nullptr;
}

void NoteInputRetrieved(ThreadInput& in, const QueuedMessage& m) {
    SyncHeld(in, m.held);
    const UINT message = m.msg.message;
    const int vk = static_cast<int>(m.msg.wParam & 0xFF);
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (m.msg.lParam & kKeyWasDown) SetDown(in, vk, true);  // a repeat does not toggle
            else Press(in, vk);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP: SetDown(in, vk, false); break;
        case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: Press(in, VK_LBUTTON); break;
        case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: Press(in, VK_MBUTTON); break;
        case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: Press(in, VK_RBUTTON); break;
        case WM_LBUTTONUP: SetDown(in, VK_LBUTTON, false); break;
        case WM_MBUTTONUP: SetDown(in, VK_MBUTTON, false); break;
        case WM_RBUTTONUP: SetDown(in, VK_RBUTTON, false); break;
        default: break;
    }
}

void MapSurface(backends::Surface* surface, HWND hwnd) {
    if (!surface) return;
    std::lock_guard<std::mutex> g(g_surfaceLock);
    WindowsOfSurfaces()[surface] = hwnd;
}

void UnmapSurface(backends::Surface* surface) {
    std::lock_guard<std::mutex> g(g_surfaceLock);
    WindowsOfSurfaces().erase(surface);
}

POINT LastPointerPosition() {
    std::uint64_t v = g_pointer.load(std::memory_order_relaxed);
    return POINT{static_cast<LONG>(static_cast<std::int32_t>(v >> 32)), static_cast<LONG>(static_cast<std::int32_t>(v))};
}

void DeliverWindowEvent(const WindowEvent& event) {
    HWND hwnd = WindowOfSurface(event.surface);
    std::shared_ptr<MessageQueue> owner;
    {
        std::lock_guard<std::mutex> g(WindowLifetimeLock());  // the owner may be freeing it now
        if (Window* w = LookupWindow(hwnd)) owner = w->queue;
    }
    if (!owner) return;  // a window that is gone, or a surface that was never a window's
    if (owner != ThisThreadQueue()) {  // the window's own thread translates it
        {
            std::lock_guard<std::mutex> g(owner->lock);
            owner->foreignEvents.push_back(event);
        }
        Wake(*owner);
        return;
    }
    Translate(*owner, hwnd, event);
}

bool PumpWindowSystem(MessageQueue& q) {
    const backends::Backend& backend = backends::Active();
    q.windowSystemBacklog = true;
    for (int round = 0; round < kPumpRounds; ++round) {
        if (!backend.PumpEvents(Collect)) return false;
        if (t_pumped.empty()) {
            q.windowSystemBacklog = false;
            break;
        }
        while (!t_pumped.empty()) {
            WindowEvent e = t_pumped.front();
            t_pumped.pop_front();
            DeliverWindowEvent(e);
        }
    }
    TranslateForeignEvents(q);
    return true;
}

void NoteMouseMessageRetrieved(const MSG& msg) {
    // Wheels go to the keyboard's window, not to the one the mouse is in.
    if (msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL || msg.message == WM_MOUSELEAVE) return;
    ThreadInput& in = ThisThreadInput();
    in.mouseWindow = msg.hwnd;
    if (in.capture) return;  // the capture window sets the cursor it wants itself
    SendMessageA(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd), MAKELPARAM(HTCLIENT, static_cast<WORD>(msg.message)));
}

}  // namespace vcl::win32
