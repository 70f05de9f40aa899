/*
 * Tallies calls in one atomic counter per enumerator, so threads need no lock.
 */
#include "win32/entry_calls.hpp"

#include <atomic>

namespace vcl::win32 {
namespace {

// Count must stay the last enumerator: its value sizes this array.
std::atomic<int> g_calls[static_cast<int>(Win32Call::Count)] = {};

}  // namespace

void NoteWin32Call(Win32Call call) noexcept {
    g_calls[static_cast<int>(call)].fetch_add(1, std::memory_order_relaxed);
}

int Win32CallCount(Win32Call call) noexcept {
    // Relaxed: seeing a count does not order other threads' writes.
    return g_calls[static_cast<int>(call)].load(std::memory_order_relaxed);
}

}  // namespace vcl::win32
