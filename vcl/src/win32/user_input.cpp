// What the input calls read: the key state, the pointer, the double-click settings and the window
// under a point.
#include "backends/backend.hpp"
#include "vcl/Messages.hpp"
#include "win32/last_error.hpp"
#include "win32/message_queue.hpp"
#include "win32/window.hpp"
#include "win32/window_events.hpp"

namespace vcl::win32 {
namespace {

constexpr UINT kDoubleClickMilliseconds = 500;

// The deepest visible, enabled window at a point given in the client coordinates of the window
// whose children are searched (the screen for top-level windows). Later windows lie over earlier
// ones; a disabled window hides its children and counts as not there.
HWND DeepestAt(const std::vector<HWND>& candidates, POINT p) {
    Window* best = nullptr;
    for (HWND h : candidates) {
        Window* w = LookupWindow(h);
        if (!w || !(w->style & WS_VISIBLE) || w->minimized || (w->style & WS_DISABLED)) continue;
        if (p.x < w->x || p.y < w->y || p.x >= w->x + w->width || p.y >= w->y + w->height) continue;
        if (!best || w->serial > best->serial) best = w;
    }
    if (!best) return nullptr;
    HWND child = DeepestAt(best->children, POINT{p.x - best->x, p.y - best->y});
    return child ? child : best->handle;
}

}  // namespace
}  // namespace vcl::win32

namespace vcl {

using win32::LookupWindow;
using win32::Window;

SHORT GetKeyState(int nVirtKey) {
    if (nVirtKey < 0 || nVirtKey > 0xFF) return 0;
    std::uint8_t k = win32::ThisThreadInput().keys[nVirtKey];
    // The high bit set, as Win32's negative answer for a key that is down.
    return static_cast<SHORT>(((k & win32::kKeyDown) ? 0xFF80 : 0) | (k & win32::kKeyToggled));
}

BOOL GetCursorPos(POINT* lpPoint) {
    if (!lpPoint) return win32::FailWith(ERROR_INVALID_PARAMETER, FALSE);
    int x, y;
    if (backends::Active().QueryPointer(&x, &y)) *lpPoint = POINT{x, y};
    else *lpPoint = win32::LastPointerPosition();
    return TRUE;
}

UINT GetDoubleClickTime() { return win32::kDoubleClickMilliseconds; }
UINT GetCaretBlinkTime() { return 530; }

HWND WindowFromPoint(POINT Point) {
    std::vector<HWND> topLevels;
    for (win32::HandleValue v : win32::LiveHandles(win32::HandleKind::Window)) {
        HWND h = win32::FromHandleValue<HWND>(v);
        if (Window* w = LookupWindow(h); w && !w->parent) topLevels.push_back(h);
    }
    return win32::DeepestAt(topLevels, Point);
}

}  // namespace vcl
