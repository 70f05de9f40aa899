// Showing, moving and sizing windows; their rectangles; screen metrics.
#include <algorithm>

#include "backends/backend.hpp"
#include "vcl/Messages.hpp"
#include "win32/last_error.hpp"
#include "win32/message_queue.hpp"
#include "win32/window.hpp"

namespace vcl::win32 {

// Changes the visibility and rectangles of windows and keeps the backend's surfaces, the update
// rectangles, the activation and the focus in step. ShowWindow and SetWindowPos do this work: they
// write the new state, place the surface, mark what must be repainted and then settle the
// activation, looking the window up again after sends because a handler may destroy it. Positions
// are relative to the parent, so screen coordinates come from adding up the parent chain.
// WindowVisible also rejects minimised windows, which IsWindowVisible does not.
bool WindowVisible(const Window& w) {
    for (const Window* v = &w; v; v = LookupWindow(v->parent))
        if (!(v->style & WS_VISIBLE) || v->minimized) return false;
    return true;
}

// Passes the window's own style bit, not whether its ancestors are visible.
void PlaceSurface(const Window& w) {
    if (w.surface) backends::Active().PlaceSurface(w.surface, w.x, w.y, (w.style & WS_VISIBLE) != 0);
}

namespace {

bool StyleVisible(const Window& w) {
    for (const Window* v = &w; v; v = LookupWindow(v->parent))
        if (!(v->style & WS_VISIBLE)) return false;
    return true;
}

// The commands that show a window without activating it.
bool ActivatingShow(int nCmdShow) {
    return nCmdShow != SW_HIDE && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE &&
           nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_MINIMIZE;
}

// A window that is hidden gives up the activation and the focus, of it and of its children.
void LeaveHiddenWindow(HWND hwnd) {
    // The activation goes first and normally takes the focus along. The second call matters for a
    // hidden child, whose top-level window stays active.
    RemoveActivationFrom(hwnd);
    RemoveFocusFrom(hwnd);
}

// The window's top-left corner on the screen: the sum of its and its ancestors' positions.
POINT ScreenOrigin(const Window& w) {
    POINT p{0, 0};
    // A child at (10, 20) in a top-level window at (100, 50) gives (110, 70).
    for (const Window* v = &w; v; v = LookupWindow(v->parent)) p.x += v->x, p.y += v->y;
    return p;
}

// A shown child window hidden, moved or resized leaves part of its parent uncovered: the parent
// paints that part again, as on Win32 (its drawing never reached under a child with
// WS_CLIPCHILDREN). `was` is where the child was, in the parent's client area.
void UncoverInParent(const Window& child, const RECT& was) {
    if (!(child.style & WS_CHILD) || !child.parent) return;
    // AddToUpdate clips to the parent's client area: in a parent 200 wide, a child that covered x
    // 180 to 230 marks only 180 to 200.
    if (Window* parent = LookupWindow(child.parent)) AddToUpdate(*parent, &was, true);
}

// Right and bottom lie just outside the window: x 10 and width 30 give right 40.
RECT PlaceOf(const Window& w) { return {w.x, w.y, w.x + w.width, w.y + w.height}; }

}  // namespace

}  // namespace vcl::win32

namespace vcl {

using win32::FailWith;
using win32::LookupWindow;
using win32::Window;

BOOL IsWindowVisible(HWND hWnd) {
    Window* w = LookupWindow(hWnd);
    return w && win32::StyleVisible(*w) ? TRUE : FALSE;  // minimised windows are visible, as in Win32
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    BOOL show = nCmdShow == SW_HIDE ? FALSE : TRUE;
    // When the visibility stays the same no WM_SHOWWINDOW is sent, but the activation further down
    // still happens.
    if (show != wasVisible) {
        SendMessageA(hWnd, WM_SHOWWINDOW, static_cast<WPARAM>(show), 0);
        if ((w = LookupWindow(hWnd)) == nullptr) return wasVisible;
        if (show) {
            w->style |= WS_VISIBLE;
            win32::AddToUpdate(*w, nullptr, true);
        } else {
            w->style &= ~WS_VISIBLE;
            win32::UncoverInParent(*w, win32::PlaceOf(*w));
        }
        win32::PlaceSurface(*w);
        // Comes after the style bit is cleared, so that SetFocus refuses this window if a handler
        // tries to give it the focus back.
        if (!show) win32::LeaveHiddenWindow(hWnd);
    }
    // Showing a top-level window activates it, unless the command says not to.
    if (show && win32::ActivatingShow(nCmdShow) && (w = LookupWindow(hWnd)) != nullptr && !w->parent &&
        !win32::IsPopupWindow(*w))
        win32::ActivateWindow(hWnd, WA_ACTIVE, true);
    return wasVisible;
}

BOOL SetWindowPos(HWND hWnd, HWND /*hWndInsertAfter*/, int X, int Y, int cx, int cy, UINT uFlags) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    WINDOWPOS pos{hWnd, nullptr, X, Y, std::max(cx, 0), std::max(cy, 0), uFlags};
    // Ignored arguments are replaced by the current values, so the handler sees real numbers and
    // the comparisons below find no change.
    if (uFlags & SWP_NOMOVE) pos.x = w->x, pos.y = w->y;
    if (uFlags & SWP_NOSIZE) pos.cx = w->width, pos.cy = w->height;
    if (!(uFlags & SWP_NOSENDCHANGING)) {
        // The handler may edit pos, and its values are the ones used, hence the second clamping of
        // the size.
        SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if ((w = LookupWindow(hWnd)) == nullptr) return FALSE;
        pos.cx = std::max(pos.cx, 0);
        pos.cy = std::max(pos.cy, 0);
    }
    // Judged by the edited values: a window 100 wide, asked to be 120 but set back to 100 by its
    // handler, has not changed its width.
    bool resized = pos.cx != w->width || pos.cy != w->height;
    bool moved = pos.x != w->x || pos.y != w->y;
    const bool wasShown = (w->style & WS_VISIBLE) != 0;
    // Taken before the fields are overwritten, as the parent must repaint the old place.
    const RECT was = win32::PlaceOf(*w);
    if (resized && w->surface) backends::Active().ResizeSurface(w->surface, pos.cx, pos.cy);
    w->x = pos.x, w->y = pos.y, w->width = pos.cx, w->height = pos.cy;
    bool shown = false;
    if ((uFlags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) w->style |= WS_VISIBLE, shown = true;
    bool hidden = (uFlags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE);
    if (hidden) w->style &= ~WS_VISIBLE;
    if (moved || shown || hidden) win32::PlaceSurface(*w);
    // A child that was not shown before covered nothing, so its parent needs no repaint.
    if (wasShown && (moved || resized || hidden)) win32::UncoverInParent(*w, was);
    // SWP_NOREDRAW holds back the repaint for a new size only; a window that becomes visible is
    // marked regardless, and a mere move marks nothing in the window itself.
    if (shown || (resized && !(uFlags & SWP_NOREDRAW))) win32::AddToUpdate(*w, nullptr, true);
    bool topLevel = !w->parent;
    if (hidden) win32::LeaveHiddenWindow(hWnd);
    else if (shown && topLevel && !(uFlags & SWP_NOACTIVATE) && !win32::IsPopupWindow(*w)) win32::ActivateWindow(hWnd, WA_ACTIVE, true);
    // Destroyed by an activation or focus handler: the change was made, so the answer is TRUE,
    // unlike after WM_WINDOWPOSCHANGING.
    if (!LookupWindow(hWnd)) return TRUE;

    // Reports what really changed: a mere move carries SWP_NOCLIENTSIZE. The message is sent even
    // if nothing changed.
    pos.flags = uFlags | (resized ? 0 : SWP_NOCLIENTSIZE) | (moved ? 0 : SWP_NOCLIENTMOVE);
    SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

// Never activates. Without bRepaint the window itself is not marked, but a parent still repaints
// what a shown child uncovers.
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// The client area has the window's full width and height, the same size GetWindowRect reports.
BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    Window* w = LookupWindow(hWnd);
    if (!w || !lpRect) return FailWith(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE, FALSE);
    *lpRect = {0, 0, w->width, w->height};
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    Window* w = LookupWindow(hWnd);
    if (!w || !lpRect) return FailWith(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE, FALSE);
    POINT o = win32::ScreenOrigin(*w);
    *lpRect = {o.x, o.y, o.x + w->width, o.y + w->height};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* lpPoint) {
    Window* w = LookupWindow(hWnd);
    if (!w || !lpPoint) return FALSE;
    POINT o = win32::ScreenOrigin(*w);
    // With the window's corner at (110, 70), the client point (5, 5) becomes (115, 75);
    // ScreenToClient subtracts the same corner.
    lpPoint->x += o.x, lpPoint->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, POINT* lpPoint) {
    Window* w = LookupWindow(hWnd);
    if (!w || !lpPoint) return FALSE;
    POINT o = win32::ScreenOrigin(*w);
    lpPoint->x -= o.x, lpPoint->y -= o.y;
    return TRUE;
}

int GetSystemMetrics(int nIndex) {
    // Asked of the backend on every call, even for an index that does not use it.
    backends::ScreenMetrics m = backends::Active().GetScreenMetrics();
    switch (nIndex) {
        case SM_CXSCREEN: return m.width;
        case SM_CYSCREEN: return m.height;
        case SM_CMONITORS: return m.monitors;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
        default: return 0;
    }
}

}  // namespace vcl
