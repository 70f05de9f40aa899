// SetTimer and KillTimer, and the timers' side of message retrieval.
#include <algorithm>

#include "vcl/Messages.hpp"
#include "win32/last_error.hpp"
#include "win32/message_queue.hpp"
#include "win32/timers.hpp"
#include "win32/window.hpp"

namespace vcl::win32 {
namespace {

// Win32's bounds for an interval: shorter ones are raised to 10 ms, longer ones cut to 2^31 - 1.
constexpr UINT kMinimumInterval = 10;
constexpr UINT kMaximumInterval = 0x7FFFFFFF;

// Thread timers get identifiers from here, apart from small numbers a program picks itself.
constexpr UINT_PTR kFirstThreadTimerId = 0x7F00;

Timer* Find(MessageQueue& q, HWND hwnd, UINT_PTR id) {
    for (Timer& t : q.timers)
        if (t.hwnd == hwnd && t.id == id) return &t;
    return nullptr;
}

const Timer* FirstDue(const MessageQueue& q, const MessageFilter& f) {
    const Timer* first = nullptr;
    for (const Timer& t : q.timers)
        if (f.Accepts(t.hwnd, WM_TIMER) && (!first || t.due < first->due)) first = &t;
    return first;
}

UINT_PTR FreshThreadTimerId(MessageQueue& q) {
    UINT_PTR id = kFirstThreadTimerId;
    while (Find(q, nullptr, id)) ++id;
    return id;
}

}  // namespace

bool TakeDueTimer(MessageQueue& q, const MessageFilter& f, bool remove, MSG* out) {
    const Timer* first = FirstDue(q, f);
    TimerClock::time_point now = TimerClock::now();
    if (!first || first->due > now) return false;
    Timer& t = *const_cast<Timer*>(first);
    *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), MessageTime(), {0, 0}};
    if (remove) t.due = now + std::chrono::milliseconds(t.interval);
    return true;
}

int MillisecondsToNextTimer(const MessageQueue& q, const MessageFilter& f) {
    const Timer* first = FirstDue(q, f);
    if (!first) return -1;
    auto left = first->due - TimerClock::now();
    if (left <= TimerClock::duration::zero()) return 0;
    // Rounded up: waking a little early would only find the timer not yet due and sleep again.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<decltype(ms)>(ms, kMaximumInterval));
}

bool TimerCalls(const MessageQueue& q, HWND hwnd, UINT_PTR id, TIMERPROC proc) {
    for (const Timer& t : q.timers)
        if (t.hwnd == hwnd && t.id == id) return proc && t.proc == proc;
    return false;
}

void KillWindowTimers(MessageQueue& q, HWND hwnd) {
    std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace vcl::win32

namespace vcl {

using win32::FailWith;

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    std::shared_ptr<win32::MessageQueue> q = win32::ThisThreadQueue();
    if (hWnd) {
        win32::Window* w = win32::LookupWindow(hWnd);
        if (!w) return FailWith<UINT_PTR>(ERROR_INVALID_WINDOW_HANDLE, 0);
        if (w->queue != q) return FailWith<UINT_PTR>(ERROR_ACCESS_DENIED, 0);  // another thread's window
    }
    UINT interval = std::clamp(uElapse, win32::kMinimumInterval, win32::kMaximumInterval);
    auto due = win32::TimerClock::now() + std::chrono::milliseconds(interval);
    if (!hWnd && !win32::Find(*q, nullptr, nIDEvent)) nIDEvent = win32::FreshThreadTimerId(*q);
    if (win32::Timer* existing = win32::Find(*q, hWnd, nIDEvent)) {
        existing->interval = interval;
        existing->proc = lpTimerFunc;
        existing->due = due;
    } else {
        q->timers.push_back(win32::Timer{hWnd, nIDEvent, interval, lpTimerFunc, due});
    }
    // A window timer is known by the caller's identifier; Win32 answers nonzero even for id 0.
    return hWnd ? (nIDEvent ? nIDEvent : 1) : nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    std::shared_ptr<win32::MessageQueue> q = win32::ThisThreadQueue();
    auto& timers = q->timers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const win32::Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
    if (it == timers.end()) return FailWith(ERROR_INVALID_TIMER_ID, FALSE);
    timers.erase(it);
    return TRUE;
}

}  // namespace vcl
