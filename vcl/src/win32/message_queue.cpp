// The per-thread queue itself: making it, waking it, posting to it.
#include "win32/message_queue.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdio>

#include "vcl/Messages.hpp"

namespace vcl::win32 {

namespace {
// The thread drops its reference when it ends; the queue lives on while another holder keeps the
// shared_ptr.
thread_local std::shared_ptr<MessageQueue> t_queue;
}

MessageQueue::MessageQueue() {
    // EFD_NONBLOCK matters to DrainWake: reading a zero counter then fails at once instead of
    // blocking the thread.
    wakeDescriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeDescriptor < 0) std::perror("lumivane: eventfd for a message queue");  // GetMessageA then polls
}

MessageQueue::~MessageQueue() {
    if (wakeDescriptor >= 0) close(wakeDescriptor);
}

std::shared_ptr<MessageQueue> ThisThreadQueue() {
    if (!t_queue) t_queue = std::make_shared<MessageQueue>();
    return t_queue;
}

ThreadInput& ThisThreadInput() { return ThisThreadQueue()->input; }

void Wake(MessageQueue& q) {
    if (q.wakeDescriptor < 0) return;
    std::uint64_t one = 1;
    // Only EAGAIN can fail here (the counter is full), and then the descriptor is readable anyway.
    [[maybe_unused]] ssize_t n = write(q.wakeDescriptor, &one, sizeof one);
}

void DrainWake(MessageQueue& q) {
    if (q.wakeDescriptor < 0) return;
    std::uint64_t count;
    // One read takes the whole count and resets it to zero, so a single drain clears three wakes.
    [[maybe_unused]] ssize_t n = read(q.wakeDescriptor, &count, sizeof count);
}

DWORD MessageTime() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the value wraps to 0 about every 49.7 days.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void PostInput(MessageQueue& q, const MSG& msg, unsigned held, bool keyboard, bool coalesceMove) {
    {
        std::lock_guard<std::mutex> g(q.lock);
        // Only the newest entry may be merged, so a click queued between two moves keeps its
        // place. The pointer is good only under the lock.
        QueuedMessage* last = q.posted.empty() ? nullptr : &q.posted.back();
        if (coalesceMove && last && last->msg.message == WM_MOUSEMOVE && msg.message == WM_MOUSEMOVE &&
            last->msg.hwnd == msg.hwnd && last->msg.wParam == msg.wParam && last->held == held) {
            // Moves to (10, 10) and then (12, 11) with the same buttons held leave one entry, at
            // (12, 11).
            last->msg.lParam = msg.lParam;
            last->msg.time = msg.time;
            last->msg.pt = msg.pt;
            return;  // the waiting thread was woken by the first of them
        }
        q.posted.push_back(QueuedMessage{msg, true, keyboard, held});
    }
    // The lock is already released, so the woken thread need not wait for it.
    Wake(q);
}

void PostKeyDown(MessageQueue& q, const MSG& msg, unsigned held, WPARAM character) {
    {
        std::lock_guard<std::mutex> g(q.lock);
        q.posted.push_back(QueuedMessage{msg, true, true, held, character});
    }
    Wake(q);
}

void PostToQueue(MessageQueue& q, const MSG& msg) {
    {
        std::lock_guard<std::mutex> g(q.lock);
        q.posted.push_back(QueuedMessage{msg});
    }
    Wake(q);
}

}  // namespace vcl::win32
