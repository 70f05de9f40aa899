// The keyboard focus, the active window, the mouse capture and enabling windows.
#include "backends/backend.hpp"
#include "vcl/Messages.hpp"
#include "win32/last_error.hpp"
#include "win32/message_queue.hpp"
#include "win32/window.hpp"

namespace vcl::win32 {

// Keeps a thread's focus, active window and capture in its ThreadInput and tells windows about
// changes by sending messages directly. SetFocus goes through ActivateWindow when its target lies
// outside the active window, and ActivateWindow ends by dropping a focus left outside. The Remove
// functions take that state from a window and its descendants, for hiding or disabling. State is
// written before the message that reports it, and since a handler may change it again or destroy a
// window, handles are looked up anew after a send.
HWND TopLevelOf(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    if (!w) return nullptr;
    while (Window* parent = LookupWindow(w->parent)) hwnd = w->parent, w = parent;
    return hwnd;
}

// A window counts as its own descendant, and a null ancestor matches nothing. A handle is compared
// before it is looked up, so a dead one still matches itself.
bool IsSelfOrDescendant(HWND hwnd, HWND ancestor) {
    if (!ancestor) return false;
    for (HWND h = hwnd; h;) {
        if (h == ancestor) return true;
        Window* w = LookupWindow(h);
        h = w ? w->parent : nullptr;
    }
    return false;
}

// A child of a disabled parent counts as disabled even when its own style bit is clear;
// IsWindowEnabled looks at the window's own bit only.
bool WindowAndAncestorsEnabled(const Window& w) {
    for (const Window* v = &w; v; v = LookupWindow(v->parent))
        if (v->style & WS_DISABLED) return false;
    return true;
}

namespace {

// The input state of the thread that owns hwnd (the calling thread's when hwnd is gone).
ThreadInput& InputOf(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    return w ? w->queue->input : ThisThreadInput();
}

// For the high word of WM_ACTIVATE's wParam; a dead handle gives 0.
WPARAM MinimisedFlag(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    return w && w->minimized ? 1 : 0;
}

// The focus belongs inside the active window: one left outside it by an activation goes.
void KeepFocusInside(ThreadInput& in) {
    if (!in.focus) return;
    if (in.active && IsSelfOrDescendant(in.focus, in.active)) return;
    // SetFocus is on its way to a window inside the new active one. The old focus stays for now,
    // so that SetFocus can send its WM_KILLFOCUS naming the window that gains the focus instead of
    // null.
    if (in.focusBeingSet && in.active && IsSelfOrDescendant(in.focusBeingSet, in.active)) return;
    HWND lost = in.focus;
    in.focus = nullptr;
    if (LookupWindow(lost)) SendMessageA(lost, WM_KILLFOCUS, 0, 0);
}

}  // namespace

// Returns the window that was active before. Example: A is active and top is a child of B. B
// becomes active, A gets WA_INACTIVE with B in lParam, B gets `how` with A in lParam, a focus
// still in A is dropped, and A is returned. A null top just deactivates.
HWND ActivateWindow(HWND top, WPARAM how, bool askWindowSystem) {
    ThreadInput& in = ThisThreadInput();
    // A dead handle turns into null here and so deactivates.
    if (top) top = TopLevelOf(top);
    HWND previous = in.active;
    if (previous == top) return previous;
    in.active = top;
    if (askWindowSystem && top)
        if (Window* w = LookupWindow(top); w && w->surface) backends::Active().ActivateSurface(w->surface);
    if (LookupWindow(previous))
        SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, MinimisedFlag(previous)), reinterpret_cast<LPARAM>(top));
    // The handler of the first message may have activated another window or destroyed top; then
    // this message would report something no longer true.
    if (top && in.active == top && LookupWindow(top))
        SendMessageA(top, WM_ACTIVATE, MAKEWPARAM(static_cast<WORD>(how), MinimisedFlag(top)), reinterpret_cast<LPARAM>(previous));
    KeepFocusInside(in);
    return previous;
}

void RemoveFocusFrom(HWND subtree, bool sendMessages) {
    ThreadInput& in = InputOf(subtree);
    // A focus still on its way into the subtree must no longer protect the old one in
    // KeepFocusInside.
    if (in.focusBeingSet && IsSelfOrDescendant(in.focusBeingSet, subtree)) in.focusBeingSet = nullptr;
    if (!in.focus || !IsSelfOrDescendant(in.focus, subtree)) return;
    HWND lost = in.focus;
    in.focus = nullptr;
    if (sendMessages && LookupWindow(lost)) SendMessageA(lost, WM_KILLFOCUS, 0, 0);
}

void RemoveActivationFrom(HWND subtree, bool sendMessages) {
    ThreadInput& in = InputOf(subtree);
    if (!in.active || !IsSelfOrDescendant(in.active, subtree)) return;
    if (!sendMessages) {
        in.active = nullptr;
        return;
    }
    // ActivateWindow sends the WM_ACTIVATE, and with nothing active KeepFocusInside takes the
    // focus as well.
    ActivateWindow(nullptr, WA_INACTIVE, false);
}

// A popup window (a menu) that has the capture has the pointer from the whole screen, as Win32's
// menus do: a press on another program's window is its to see (and close itself on).
void FollowCaptureWithGrab(HWND lost, HWND taken) {
    // Setting the capture to the window that has it must not release and retake the grab.
    if (lost == taken) return;
    Window* l = LookupWindow(lost);
    if (l && l->surface && IsPopupWindow(*l)) backends::Active().GrabPointer(l->surface, false);
    Window* t = LookupWindow(taken);
    if (t && t->surface && IsPopupWindow(*t)) backends::Active().GrabPointer(t->surface, true);
}

void RemoveCaptureFrom(HWND subtree, bool sendMessages) {
    ThreadInput& in = InputOf(subtree);
    if (!in.capture || !IsSelfOrDescendant(in.capture, subtree)) return;
    HWND lost = in.capture;
    in.capture = nullptr;
    FollowCaptureWithGrab(lost, nullptr);
    if (sendMessages && LookupWindow(lost)) SendMessageA(lost, WM_CAPTURECHANGED, 0, 0);
}

// Sends no messages. Call it while hwnd can still be looked up: InputOf otherwise falls back to
// the calling thread's state. Activation, focus and capture go for the descendants too, the
// remaining fields only for hwnd itself.
void ForgetInputOf(HWND hwnd) {
    RemoveActivationFrom(hwnd, false);
    RemoveFocusFrom(hwnd, false);
    RemoveCaptureFrom(hwnd, false);
    ThreadInput& in = InputOf(hwnd);
    if (in.mouseWindow == hwnd) in.mouseWindow = nullptr;
    if (in.cursorShownIn == hwnd) in.cursorShownIn = nullptr;
    if (in.lastClick.hwnd == hwnd) in.lastClick = {};
}

}  // namespace vcl::win32

namespace vcl {

using win32::FailWith;
using win32::LookupWindow;
using win32::Window;

HWND SetFocus(HWND hWnd) {
    win32::ThreadInput& in = win32::ThisThreadInput();
    HWND previous = in.focus;
    // Null takes the focus away but leaves the active window as it is.
    if (!hWnd) {
        in.focus = nullptr;
        if (LookupWindow(previous)) SendMessageA(previous, WM_KILLFOCUS, 0, 0);
        return previous;
    }
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    if (w->queue != win32::ThisThreadQueue()) return FailWith<HWND>(ERROR_ACCESS_DENIED, nullptr);
    // A hidden, minimised or disabled window, or one inside such a window, is refused without
    // setting an error.
    if (!win32::WindowVisible(*w) || !win32::WindowAndAncestorsEnabled(*w)) return nullptr;
    if (previous == hWnd) return previous;

    HWND top = win32::TopLevelOf(hWnd);
    if (in.active != top) {
        // Activating the top-level window would hand it the focus; it is on its way to hWnd.
        HWND outer = in.focusBeingSet;
        // The outer value is kept because a handler run by the activation may call SetFocus
        // itself, and the nested call must not wipe this one's target.
        in.focusBeingSet = hWnd;
        win32::ActivateWindow(top, WA_ACTIVE, true);
        in.focusBeingSet = outer;
        if (!LookupWindow(hWnd)) return previous;
    }
    // Read again, since activation handlers may have moved the focus. Example: the focus was in E1
    // and a handler moved it to E2; then E2 gets the WM_KILLFOCUS, while the caller is still told
    // E1.
    HWND losing = in.focus;
    if (losing == hWnd) return previous;
    in.focus = hWnd;
    if (LookupWindow(losing)) SendMessageA(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    // Skipped when the WM_KILLFOCUS handler moved the focus elsewhere or destroyed hWnd.
    if (in.focus == hWnd && LookupWindow(hWnd)) SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(losing), 0);
    return previous;
}

HWND GetFocus() { return win32::ThisThreadInput().focus; }

HWND SetActiveWindow(HWND hWnd) {
    // Null is allowed and leaves the thread with no active window.
    if (hWnd) {
        Window* w = LookupWindow(hWnd);
        if (!w) return FailWith<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
        if (w->queue != win32::ThisThreadQueue()) return FailWith<HWND>(ERROR_ACCESS_DENIED, nullptr);
    }
    return win32::ActivateWindow(hWnd, WA_ACTIVE, true);
}

HWND GetActiveWindow() { return win32::ThisThreadInput().active; }

HWND SetCapture(HWND hWnd) {
    win32::ThreadInput& in = win32::ThisThreadInput();
    HWND previous = in.capture;
    // Null fails here too; giving the capture up is done with ReleaseCapture.
    if (!LookupWindow(hWnd)) return FailWith<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    in.capture = hWnd;
    win32::FollowCaptureWithGrab(previous, hWnd);
    if (previous != hWnd && LookupWindow(previous))
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return previous;
}

// Succeeds even when no window has the capture; then no message is sent.
BOOL ReleaseCapture() {
    win32::ThreadInput& in = win32::ThisThreadInput();
    HWND previous = in.capture;
    in.capture = nullptr;
    win32::FollowCaptureWithGrab(previous, nullptr);
    if (LookupWindow(previous)) SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return win32::ThisThreadInput().capture; }

// Disabling: WM_CANCELMODE first (DefWindowProcA ends a capture with it), then the focus leaves
// the window and its children, then WM_ENABLE. Answers whether the window was disabled before.
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // A call that changes nothing sends no messages.
    if (bEnable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessageA(hWnd, WM_ENABLE, TRUE, 0);
    } else if (!bEnable && !wasDisabled) {
        SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        if ((w = LookupWindow(hWnd)) == nullptr) return FALSE;
        // Set before the focus is removed, so that a WM_KILLFOCUS handler cannot put the focus
        // back: SetFocus refuses disabled windows.
        w->style |= WS_DISABLED;
        win32::RemoveFocusFrom(hWnd);
        if (LookupWindow(hWnd)) SendMessageA(hWnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    return (w->style & WS_DISABLED) ? FALSE : TRUE;
}

}  // namespace vcl
