// Per-thread message queues: what was posted, the thread's timers, its input state, and the
// descriptor that wakes a thread waiting in GetMessageA.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "backends/backend.hpp"
#include "vcl/Windows.hpp"
#include "win32/thread_input.hpp"

namespace vcl::win32 {

using TimerClock = std::chrono::steady_clock;

struct Timer {
    HWND hwnd;  // null for a thread timer
    UINT_PTR id;
    UINT interval;  // milliseconds
    TIMERPROC proc;
    TimerClock::time_point due;
};

// A posted message. Input from the window system also carries the modifiers and buttons held when
// it happened; retrieving it brings GetKeyState to that state, as Win32's input queue does. Keys
// are queued for their top-level window and go to whatever window has the focus when they are
// retrieved: a click or a Tab before them in the queue moves the focus first.
struct QueuedMessage {
    MSG msg;
    bool input = false;     // mouse or keyboard input from the window system
    bool keyboard = false;  // msg.hwnd is the top-level window; the focus window there gets it
    unsigned held = 0;      // backends::InputState bits at the time of the event
    WPARAM typed = 0;       // a key down's character: TranslateMessage posts it (WM_CHAR / WM_SYSCHAR)
};

// The key down retrieved last that typed a character, until TranslateMessage posts the character
// or another key message is retrieved.
struct TypedKey {
    MSG key{};
    WPARAM character = 0;
    unsigned held = 0;
};

struct MessageQueue {
    MessageQueue();
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Guards posted, quit*, windows and foreignEvents: other threads post here.
    std::mutex lock;
    std::deque<QueuedMessage> posted;
    bool quitPosted = false;
    int quitCode = 0;
    std::vector<HWND> windows;  // the thread's windows in creation order (WM_PAINT goes to the first invalid one)
    // Window-system events for this thread's windows that another thread pumped; translated here,
    // on the owning thread, at the next retrieval.
    std::deque<backends::WindowEvent> foreignEvents;

    // An eventfd, readable while something may have become retrievable (a post from any thread,
    // an invalidation, WM_QUIT). A waiting GetMessageA polls it with the window system's descriptor.
    int wakeDescriptor = -1;

    // From here on only the owning thread reads or writes.
    std::vector<Timer> timers;
    ThreadInput input;
    // The last pump stopped with events still coming: a GetMessageA that finds nothing looks
    // again at once instead of sleeping on a descriptor whose data may sit in a client buffer.
    bool windowSystemBacklog = false;
    TypedKey typed;
    DWORD lastMessageTime = 0;  // of the last message retrieved (GetMessageTime, GetMessagePos)
    POINT lastMessagePos{0, 0};
};

// What a GetMessageA / PeekMessageA call asks for: a window (null: any; HWND_THREAD_MESSAGES:
// those posted without one) and a range of message ids (0, 0: all).
struct MessageFilter {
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

// The calling thread's queue, made on first use.
std::shared_ptr<MessageQueue> ThisThreadQueue();

// Something a waiting GetMessageA should look at (a posted message, an invalidated window).
void Wake(MessageQueue& q);
// Clears the wake descriptor before the queue is looked at, so that only later wakes count.
void DrainWake(MessageQueue& q);

// Milliseconds on a steady clock, for MSG::time.
DWORD MessageTime();

// Queues msg (its time and pt already filled) on q and wakes q.
void PostToQueue(MessageQueue& q, const MSG& msg);
// Queues input of the window system with the state it happened in (see QueuedMessage). With
// coalesceMove, a WM_MOUSEMOVE that follows a WM_MOUSEMOVE for the same window, wParam and state
// at the end of the queue replaces the position and time of that one instead of queuing another.
void PostInput(MessageQueue& q, const MSG& msg, unsigned held, bool keyboard, bool coalesceMove = false);
// Queues a key down of the window system that typed character (0: none) for TranslateMessage.
void PostKeyDown(MessageQueue& q, const MSG& msg, unsigned held, WPARAM character);

}  // namespace vcl::win32
