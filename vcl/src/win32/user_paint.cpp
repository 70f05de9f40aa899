// Update regions and painting: InvalidateRect, ValidateRect, UpdateWindow, BeginPaint, EndPaint.
// A window's update region is kept as its bounding rectangle.
#include <algorithm>

#include "vcl/Messages.hpp"
#include "win32/last_error.hpp"
#include "win32/message_queue.hpp"
#include "win32/window.hpp"

namespace vcl::win32 {
namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

RECT Union(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool Covers(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// An empty update region has nothing left to erase either.
void ClearUpdate(Window& w) {
    w.hasUpdate = false;
    w.update = {};
    w.erasePending = false;
}

}  // namespace

void AddToUpdate(Window& w, const RECT* rect, bool erase) {
    RECT client{0, 0, w.width, w.height};
    RECT r = rect ? Intersect(*rect, client) : client;
    if (Empty(r)) return;
    w.update = w.hasUpdate ? Union(w.update, r) : r;
    w.hasUpdate = true;
    w.erasePending = w.erasePending || erase;
    Wake(*w.queue);
}

}  // namespace vcl::win32

namespace vcl {

using win32::FailWith;
using win32::LookupWindow;
using win32::Window;

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    if (!hWnd) {  // every window, all of it
        for (win32::HandleValue h : win32::LiveHandles(win32::HandleKind::Window))
            if (Window* w = LookupWindow(win32::FromHandleValue<HWND>(h))) win32::AddToUpdate(*w, nullptr, true);
        return TRUE;
    }
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    win32::AddToUpdate(*w, lpRect, bErase != FALSE);
    return TRUE;
}

// Validating a part of the bounding rectangle shrinks it only when what is left is a rectangle
// again (a band across the whole of it); otherwise the rectangle stays as it is.
BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    if (!w->hasUpdate) return TRUE;
    if (!lpRect || win32::Covers(*lpRect, w->update)) {
        win32::ClearUpdate(*w);
        return TRUE;
    }
    RECT& u = w->update;
    const RECT& v = *lpRect;
    bool spansWidth = v.left <= u.left && v.right >= u.right;
    bool spansHeight = v.top <= u.top && v.bottom >= u.bottom;
    if (spansWidth && v.top <= u.top && v.bottom > u.top) u.top = v.bottom;
    else if (spansWidth && v.bottom >= u.bottom && v.top < u.bottom) u.bottom = v.top;
    else if (spansHeight && v.left <= u.left && v.right > u.left) u.left = v.right;
    else if (spansHeight && v.right >= u.right && v.left < u.right) u.right = v.left;
    if (win32::Empty(u)) win32::ClearUpdate(*w);
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    if (w->hasUpdate) SendMessageA(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    if (lpRect) *lpRect = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    if (!w->hasUpdate) return FALSE;
    if (bErase && w->erasePending) {
        w->erasePending = false;
        HDC dc = win32::AcquireWindowDC(hWnd);
        SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        win32::FreeWindowDC(hWnd, dc);
    }
    return TRUE;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
    Window* w = LookupWindow(hWnd);
    if (!w || !lpPaint) return FailWith<HDC>(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE, nullptr);
    *lpPaint = PAINTSTRUCT{};
    HDC dc = win32::AcquireWindowDC(hWnd);
    if (!dc) return nullptr;
    lpPaint->hdc = dc;
    lpPaint->rcPaint = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->erasePending;
    // Validate before WM_ERASEBKGND: an invalidation made while erasing stays for the next paint.
    win32::ClearUpdate(*w);
    if (erase) {
        LRESULT erased = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        lpPaint->fErase = erased ? FALSE : TRUE;  // TRUE: the background is still to be erased
    }
    return dc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    if (!lpPaint) return FALSE;
    win32::FreeWindowDC(hWnd, lpPaint->hdc);
    return TRUE;
}

}  // namespace vcl
