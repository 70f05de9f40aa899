// Per-thread message queues; sending, posting, retrieving and dispatching messages;
// DefWindowProcA.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "vcl/Messages.hpp"
#include "win32/last_error.hpp"
#include "win32/message_queue.hpp"
#include "win32/window.hpp"
#include "win32/window_lifetime.hpp"

namespace vcl::win32 {

namespace {

thread_local std::shared_ptr<MessageQueue> t_queue;

struct Filter {
    HWND hwnd;
    UINT min, max;
    bool Accepts(HWND h, UINT message) const {
        if (hwnd == HWND_THREAD_MESSAGES) {
            if (h) return false;
        } else if (hwnd && h != hwnd) {
            return false;
        }
        return (min == 0 && max == 0) || (message >= min && message <= max);
    }
};

// The next message the filter lets through, in Win32's order: posted messages, then WM_QUIT
// (whatever the filter), then WM_PAINT for the first visible invalid window of the thread.
bool TakeMessage(MessageQueue& q, MSG* out, const Filter& f, bool remove) {
    std::lock_guard<std::mutex> g(q.lock);
    for (auto it = q.posted.begin(); it != q.posted.end();) {
        if (it->hwnd && !LookupWindow(it->hwnd)) {  // posted to a window that has died since
            it = q.posted.erase(it);
            continue;
        }
        if (f.Accepts(it->hwnd, it->message)) {
            *out = *it;
            if (remove) q.posted.erase(it);
            return true;
        }
        ++it;
    }
    if (q.quitPosted) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, MessageTime(), {0, 0}};
        if (remove) q.quitPosted = false;
        return true;
    }
    for (HWND h : q.windows) {
        Window* w = LookupWindow(h);
        if (w && w->hasUpdate && WindowVisible(*w) && f.Accepts(h, WM_PAINT)) {
            *out = MSG{h, WM_PAINT, 0, 0, MessageTime(), {0, 0}};
            return true;  // WM_PAINT stays until the window is validated
        }
    }
    return false;
}

}  // namespace

std::shared_ptr<MessageQueue> ThisThreadQueue() {
    if (!t_queue) t_queue = std::make_shared<MessageQueue>();
    return t_queue;
}

void Wake(MessageQueue& q) {
    {
        std::lock_guard<std::mutex> g(q.lock);
        ++q.changes;
    }
    q.wake.notify_all();
}

DWORD MessageTime() {
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace vcl::win32

namespace vcl {

using win32::FailWith;
using win32::LookupWindow;
using win32::Window;

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith<LRESULT>(ERROR_INVALID_WINDOW_HANDLE, 0);
    return w->proc(hWnd, Msg, wParam, lParam);
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<win32::MessageQueue> q;
    if (!hWnd) {
        q = win32::ThisThreadQueue();
    } else {
        std::lock_guard<std::mutex> g(win32::WindowLifetimeLock());
        if (Window* w = LookupWindow(hWnd)) q = w->queue;
    }
    if (!q) return FailWith(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    {
        std::lock_guard<std::mutex> g(q->lock);
        q->posted.push_back(MSG{hWnd, Msg, wParam, lParam, win32::MessageTime(), {0, 0}});
        ++q->changes;
    }
    q->wake.notify_all();
    return TRUE;
}

void PostQuitMessage(int nExitCode) {
    std::shared_ptr<win32::MessageQueue> q = win32::ThisThreadQueue();
    {
        std::lock_guard<std::mutex> g(q->lock);
        q->quitPosted = true;
        q->quitCode = nExitCode;
        ++q->changes;
    }
    q->wake.notify_all();
}

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    if (!lpMsg) return FailWith(ERROR_INVALID_PARAMETER, FALSE);
    win32::Filter f{hWnd, wMsgFilterMin, wMsgFilterMax};
    return win32::TakeMessage(*win32::ThisThreadQueue(), lpMsg, f, (wRemoveMsg & PM_REMOVE) != 0);
}

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!lpMsg) return FailWith(ERROR_INVALID_PARAMETER, -1);
    if (hWnd && hWnd != HWND_THREAD_MESSAGES && !LookupWindow(hWnd))
        return FailWith(ERROR_INVALID_WINDOW_HANDLE, -1);
    std::shared_ptr<win32::MessageQueue> q = win32::ThisThreadQueue();
    win32::Filter f{hWnd, wMsgFilterMin, wMsgFilterMax};
    for (;;) {
        std::uint64_t seen;
        {
            std::lock_guard<std::mutex> g(q->lock);
            seen = q->changes;
        }
        if (win32::TakeMessage(*q, lpMsg, f, true)) return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        std::unique_lock<std::mutex> lock(q->lock);
        q->wake.wait(lock, [&] { return q->changes != seen; });
    }
}

// There is no keyboard here, so there are no character messages to make.
BOOL TranslateMessage(const MSG* /*lpMsg*/) { return FALSE; }

LRESULT DispatchMessageA(const MSG* lpMsg) {
    if (!lpMsg || !lpMsg->hwnd) return 0;
    return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (!lpPrevWndFunc) return 0;
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith<LRESULT>(ERROR_INVALID_WINDOW_HANDLE, 0);
    switch (Msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            if (cs && cs->lpszName && reinterpret_cast<ULONG_PTR>(cs->lpszName) >= 0x10000) w->text = cs->lpszName;
            return TRUE;
        }
        case WM_SETTEXT:
            w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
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
        default: return 0;
    }
}

}  // namespace vcl
