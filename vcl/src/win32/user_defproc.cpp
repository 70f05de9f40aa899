// DefWindowProcA: what a window does with a message its procedure leaves to the system.
#include <algorithm>
#include <cstring>

#include "backends/backend.hpp"
#include "vcl/Messages.hpp"
#include "win32/last_error.hpp"
#include "win32/message_queue.hpp"
#include "win32/window.hpp"

namespace vcl::win32 {
namespace {

// A top-level window's text is its title on the window system too.
void ShowTitle(const Window& w) {
    if (!w.parent && w.surface) backends::Active().SetSurfaceTitle(w.surface, w.text.c_str());
}

// The parent decides first (a child in a parent that shows a wait cursor shows it too); a window
// whose class names no cursor shows the arrow.
LRESULT SetCursorOf(HWND hwnd, Window& w, WPARAM wParam, LPARAM lParam) {
    if (w.parent && SendMessageA(w.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // Only the window the mouse is in sets its cursor; a parent asked for its child answers FALSE.
    if (LOWORD(static_cast<DWORD_PTR>(lParam)) != HTCLIENT || reinterpret_cast<HWND>(wParam) != hwnd) return FALSE;
    HCURSOR classCursor = w.windowClass ? w.windowClass->wc.hCursor : nullptr;
    SetCursor(classCursor ? classCursor : LoadCursorA(nullptr, IDC_ARROW));
    return TRUE;
}

// An activated window takes the focus unless it already lies inside (a control of it has it, or
// SetFocus is activating it on the way to one). A minimised one leaves it where it is.
void TakeFocusOnActivation(HWND hwnd, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam)) return;
    ThreadInput& in = ThisThreadInput();
    if (in.focus && IsSelfOrDescendant(in.focus, hwnd)) return;
    if (in.focusBeingSet && IsSelfOrDescendant(in.focusBeingSet, hwnd)) return;
    SetFocus(hwnd);
}

// WM_CONTEXTMENU: after a right-button release (at its place on the screen), and for Shift+F10
// or the Menu key (at -1, -1: the keyboard's request). A child passes it on to its parent.
constexpr LPARAM kContextMenuFromKeyboard = MAKELPARAM(0xFFFF, 0xFFFF);

void AskForContextMenu(HWND hwnd, LPARAM clientPoint) {
    POINT p{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(clientPoint))),
            static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(clientPoint)))};
    ClientToScreen(hwnd, &p);
    SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

bool IsContextMenuKey(WPARAM key) {
    return key == VK_APPS || (key == VK_F10 && GetKeyState(VK_SHIFT) < 0);
}

}  // namespace
}  // namespace vcl::win32

namespace vcl {

using win32::FailWith;
using win32::LookupWindow;
using win32::Window;

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith<LRESULT>(ERROR_INVALID_WINDOW_HANDLE, 0);
    switch (Msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            if (cs && cs->lpszName && reinterpret_cast<ULONG_PTR>(cs->lpszName) >= 0x10000) {
                w->text = cs->lpszName;
                if (!w->text.empty()) win32::ShowTitle(*w);
            }
            return TRUE;
        }
        case WM_SETTEXT:
            w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            win32::ShowTitle(*w);
            return TRUE;
        case WM_GETTEXT: {
            auto* buffer = reinterpret_cast<char*>(lParam);
            if (!buffer || wParam == 0) return 0;
            std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
            std::memcpy(buffer, w->text.data(), n);
            buffer[n] = '\0';
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
        case WM_CLOSE: DestroyWindow(hWnd); return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 0;  // nothing is erased: the background is what was drawn
        case WM_WINDOWPOSCHANGED: {
            auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (!pos) return 0;
            WINDOWPOS p = *pos;
            if (!(p.flags & SWP_NOCLIENTSIZE))
                SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED,
                             MAKELPARAM(static_cast<WORD>(std::clamp(p.cx, 0, 0xFFFF)),
                                        static_cast<WORD>(std::clamp(p.cy, 0, 0xFFFF))));
            if (!(p.flags & SWP_NOCLIENTMOVE) && LookupWindow(hWnd))
                SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
            return 0;
        }
        case WM_SETCURSOR: return win32::SetCursorOf(hWnd, *w, wParam, lParam);
        case WM_ACTIVATE: win32::TakeFocusOnActivation(hWnd, wParam); return 0;
        case WM_RBUTTONUP: win32::AskForContextMenu(hWnd, lParam); return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (win32::IsContextMenuKey(wParam))
                SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), win32::kContextMenuFromKeyboard);
            return 0;
        case WM_CONTEXTMENU:
            if (w->parent && (w->style & WS_CHILD)) return SendMessageA(w->parent, WM_CONTEXTMENU, wParam, lParam);
            return 0;
        case WM_CANCELMODE:
            if (GetCapture() == hWnd) ReleaseCapture();
            return 0;
        default: return 0;
    }
}

}  // namespace vcl
