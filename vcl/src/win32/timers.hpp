// The timers of a thread's queue, as the message retrieval sees them: a due timer makes its
// WM_TIMER when the queue has nothing else to give, and bounds how long GetMessageA may sleep.
#pragma once

#include "win32/message_queue.hpp"

namespace vcl::win32 {

// The WM_TIMER of the timer that is due first among those the filter accepts (lParam: its
// TIMERPROC). With remove the timer's next due time becomes now + its interval, however late it
// was: a late timer gives one WM_TIMER, never a burst.
bool TakeDueTimer(MessageQueue& q, const MessageFilter& f, bool remove, MSG* out);

// Milliseconds until the first timer the filter accepts is due (0 when one is due already), or
// -1 when there is none.
int MillisecondsToNextTimer(const MessageQueue& q, const MessageFilter& f);

// The timer (hwnd, id) of q still calls proc: DispatchMessageA calls a WM_TIMER's lParam only then.
bool TimerCalls(const MessageQueue& q, HWND hwnd, UINT_PTR id, TIMERPROC proc);

// The window's timers die with it.
void KillWindowTimers(MessageQueue& q, HWND hwnd);

}  // namespace vcl::win32
