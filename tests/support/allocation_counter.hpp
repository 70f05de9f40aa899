// Counts heap allocations made with operator new while a test asks, by replacing the global
// operator new and delete for the whole test program: include it in exactly one source file of
// that program. Mesa's own buffers come from malloc inside the driver and are not counted.
//
//   testsupport::AllocationCount count;   // counting from here
//   ... the path under test ...
//   EXPECT_EQ(count.Allocations(), 0);
//   EXPECT_EQ(count.LargeAllocations(), 0);  // those of kLargeAllocation bytes or more
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace testsupport {
inline constexpr std::size_t kLargeAllocation = std::size_t(1) << 20;
inline std::atomic<bool> g_countAllocations{false};
inline std::atomic<long> g_allocations{0};
inline std::atomic<long> g_largeAllocations{0};

class AllocationCount {
public:
    AllocationCount() {
        g_allocations = 0;
        g_largeAllocations = 0;
        g_countAllocations = true;
    }
    ~AllocationCount() { g_countAllocations = false; }
    long Allocations() const { return g_allocations.load(); }
    long LargeAllocations() const { return g_largeAllocations.load(); }
};
}  // namespace testsupport

// The replacements pair malloc with free themselves; the compiler's new/delete matching check does
// not apply to them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (testsupport::g_countAllocations.load(std::memory_order_relaxed)) {
        testsupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (n >= testsupport::kLargeAllocation) testsupport::g_largeAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
