// Per-thread message queues.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "vcl/Windows.hpp"

namespace vcl::win32 {

struct MessageQueue {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<MSG> posted;
    bool quitPosted = false;
    int quitCode = 0;
    // Bumped whenever something may have become retrievable, so that a GetMessageA that found
    // nothing sleeps only until the next change.
    std::uint64_t changes = 0;
    std::vector<HWND> windows;  // the thread's windows in creation order (WM_PAINT goes to the first invalid one)
};

// The calling thread's queue, made on first use.
std::shared_ptr<MessageQueue> ThisThreadQueue();

// Something a waiting GetMessageA should look at (a posted message, an invalidated window).
void Wake(MessageQueue& q);

// Milliseconds on a steady clock, for MSG::time.
DWORD MessageTime();

}  // namespace vcl::win32
