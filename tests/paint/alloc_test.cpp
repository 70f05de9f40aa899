// The paint cycle allocates nothing: heap allocations made through operator new are counted over
// a thousand steady-state paints (Repaint: the window's paint message, the component's cycle,
// clear and present). Mesa's own buffers come from malloc inside the driver and are not ours to
// count.
#include "paint_fixture.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// The replacements pair malloc with free themselves; the compiler's new/delete matching check does
// not apply to the replacement functions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

TEST_F(PaintTest, SteadyStatePaintsAllocateNothing) {
    gl->OnGLPaint([](TObject*) { glClear(GL_DEPTH_BUFFER_BIT); });
    gl->OnResize = [](TObject* s) { glViewport(0, 0, static_cast<TOpenGL*>(s)->Width(), 48); };
    Show();
    for (int i = 0; i < 10; ++i) gl->Repaint();
    allocations = 0;
    counting = true;
    for (int i = 0; i < 1000; ++i) gl->Repaint();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
