// Retrieving and dispatching messages: PeekMessageA, GetMessageA, WaitMessage, DispatchMessageA,
// posting, and the waiting that costs nothing while there is nothing to do.
#include <poll.h>

#include "vcl/Messages.hpp"
#include "win32/last_error.hpp"
#include "win32/message_queue.hpp"
#include "win32/timers.hpp"
#include "win32/window.hpp"
#include "win32/window_events.hpp"
#include "win32/window_lifetime.hpp"

namespace vcl::win32 {

namespace {

// Where the pointer was last seen, for the pt of messages that have no position of their own
// (not asked of the window system: that would be a round trip per message).
POINT CursorPosNow() { return LastPointerPosition(); }

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

// The next message the filter lets through, in Win32's order: posted messages (input among them,
// as it arrived), then WM_QUIT (whatever the filter), then WM_PAINT for the first visible invalid
// window of the thread, then WM_TIMER of a due timer.
bool TakeMessage(MessageQueue& q, MSG* out, const MessageFilter& f, bool remove) {
    {
        std::lock_guard<std::mutex> g(q.lock);
        for (auto it = q.posted.begin(); it != q.posted.end();) {
            MSG m = it->msg;
            if (m.hwnd && !LookupWindow(m.hwnd)) {  // posted to a window that has died since
                it = q.posted.erase(it);
                continue;
            }
            if (it->keyboard && (m.hwnd = KeyboardTarget(q.input, m.hwnd)) == nullptr) {
                it = q.posted.erase(it);  // for a disabled window
                continue;
            }
            if (f.Accepts(m.hwnd, m.message)) {
                *out = m;
                if (remove) {
                    if (it->input) NoteInputRetrieved(q.input, *it);
                    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST && m.message != WM_CHAR &&
                        m.message != WM_SYSCHAR)
                        q.typed = TypedKey{m, it->typed, it->held};
                    q.posted.erase(it);
                }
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
    }
    return TakeDueTimer(q, f, remove, out);
}

enum class Retrieved { Message, Nothing, WindowSystemLost };

// One look at the queue after the window system's events have been turned into messages.
Retrieved Retrieve(MessageQueue& q, MSG* out, const MessageFilter& f, bool remove) {
    DrainWake(q);  // wakes from here on are for what this look does not find
    if (!PumpWindowSystem(q)) return Retrieved::WindowSystemLost;
    if (!TakeMessage(q, out, f, remove)) return Retrieved::Nothing;
    if (out->message == WM_PAINT || out->message == WM_TIMER || out->message == WM_QUIT) out->pt = CursorPosNow();
    if (remove) {
        q.lastMessageTime = out->time;
        q.lastMessagePos = out->pt;
        if (IsMouseMessage(out->message)) NoteMouseMessageRetrieved(*out);
    }
    return Retrieved::Message;
}

// Sleeps until the window system sends something, the queue is woken or the first timer the
// filter accepts is due. Returns at once when poll itself fails (a signal), the caller looks again.
void SleepUntilWoken(MessageQueue& q, const MessageFilter& f) {
    pollfd fds[2];
    nfds_t n = 0;
    int windowSystem = backends::Active().EventDescriptor();
    if (windowSystem >= 0) fds[n++] = pollfd{windowSystem, POLLIN, 0};
    if (q.wakeDescriptor >= 0) fds[n++] = pollfd{q.wakeDescriptor, POLLIN, 0};
    int timeout = q.windowSystemBacklog ? 0 : MillisecondsToNextTimer(q, f);
    if (n == 0 && timeout < 0) timeout = 10;  // no descriptor at all (eventfd failed): look now and then
    poll(fds, n, timeout);
}

}  // namespace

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
    win32::PostToQueue(*q, MSG{hWnd, Msg, wParam, lParam, win32::MessageTime(), win32::CursorPosNow()});
    return TRUE;
}

void PostQuitMessage(int nExitCode) {
    std::shared_ptr<win32::MessageQueue> q = win32::ThisThreadQueue();
    {
        std::lock_guard<std::mutex> g(q->lock);
        q->quitPosted = true;
        q->quitCode = nExitCode;
    }
    win32::Wake(*q);
}

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    if (!lpMsg) return FailWith(ERROR_INVALID_PARAMETER, FALSE);
    win32::MessageFilter f{hWnd, wMsgFilterMin, wMsgFilterMax};
    switch (win32::Retrieve(*win32::ThisThreadQueue(), lpMsg, f, (wRemoveMsg & PM_REMOVE) != 0)) {
        case win32::Retrieved::Message: return TRUE;
        case win32::Retrieved::Nothing: return FALSE;
        case win32::Retrieved::WindowSystemLost: return FailWith(ERROR_CONNECTION_ABORTED, FALSE);
    }
    return FALSE;
}

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!lpMsg) return FailWith(ERROR_INVALID_PARAMETER, -1);
    if (hWnd && hWnd != HWND_THREAD_MESSAGES && !LookupWindow(hWnd))
        return FailWith(ERROR_INVALID_WINDOW_HANDLE, -1);
    std::shared_ptr<win32::MessageQueue> q = win32::ThisThreadQueue();
    win32::MessageFilter f{hWnd, wMsgFilterMin, wMsgFilterMax};
    for (;;) {
        switch (win32::Retrieve(*q, lpMsg, f, true)) {
            case win32::Retrieved::Message: return lpMsg->message == WM_QUIT ? FALSE : TRUE;
            case win32::Retrieved::WindowSystemLost: return FailWith(ERROR_CONNECTION_ABORTED, -1);
            case win32::Retrieved::Nothing: win32::SleepUntilWoken(*q, f); break;
        }
    }
}

BOOL WaitMessage() {
    std::shared_ptr<win32::MessageQueue> q = win32::ThisThreadQueue();
    win32::MessageFilter any{nullptr, 0, 0};
    MSG m;
    for (;;) {
        switch (win32::Retrieve(*q, &m, any, false)) {
            case win32::Retrieved::Message: return TRUE;
            case win32::Retrieved::WindowSystemLost: return FailWith(ERROR_CONNECTION_ABORTED, FALSE);
            case win32::Retrieved::Nothing: win32::SleepUntilWoken(*q, any); break;
        }
    }
}

DWORD GetMessageTime() { return win32::ThisThreadQueue()->lastMessageTime; }

DWORD GetMessagePos() {
    POINT p = win32::ThisThreadQueue()->lastMessagePos;
    return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

const char* GetWindowSystemError() { return backends::Active().ConnectionError(); }

// The character a retrieved key down typed is posted now, at the head of the queue, so that it is
// the next message, for the window the key went to. Win32 answers nonzero for every key message.
BOOL TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg) return FALSE;
    switch (lpMsg->message) {
        case WM_KEYDOWN: case WM_SYSKEYDOWN: {
            auto q = win32::ThisThreadQueue();
            const win32::TypedKey t = q->typed;
            const MSG& k = t.key;
            if (t.character && k.message == lpMsg->message && k.hwnd == lpMsg->hwnd && k.wParam == lpMsg->wParam &&
                k.lParam == lpMsg->lParam && k.time == lpMsg->time) {
                q->typed = {};
                const UINT message = lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
                {
                    std::lock_guard<std::mutex> g(q->lock);
                    q->posted.push_front(win32::QueuedMessage{
                        MSG{lpMsg->hwnd, message, t.character, lpMsg->lParam, lpMsg->time, lpMsg->pt}, true, false, t.held});
                }
                win32::Wake(*q);
            }
            return TRUE;
        }
        case WM_KEYUP: case WM_SYSKEYUP: return TRUE;
        default: return FALSE;
    }
}

// A WM_TIMER whose lParam is the TIMERPROC of a live timer calls it instead of the window
// procedure; a posted WM_TIMER with some other lParam is not a way to call arbitrary code.
LRESULT DispatchMessageA(const MSG* lpMsg) {
    if (!lpMsg) return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        if (win32::TimerCalls(*win32::ThisThreadQueue(), lpMsg->hwnd, lpMsg->wParam, proc)) {
            proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
            return 0;
        }
    }
    if (!lpMsg->hwnd) return 0;
    return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (!lpPrevWndFunc) return 0;
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

}  // namespace vcl
