// The paint path allocates nothing with operator new: the WM_PAINT that the queue synthesises or
// UpdateWindow sends, BeginPaint / EndPaint, wglGetCurrentContext, wglMakeCurrent and SwapBuffers,
// frame after frame.
#include <atomic>
#include <cstdlib>
#include <new>

#include "win32_fixture.hpp"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
}  // namespace

// Replaced for the whole test program; counts only while a test asks. (GCC cannot see that these
// malloc/free pairs match each other.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace win32test {
namespace {

TEST(PaintPath, AllocatesNothingWithOperatorNew) {
    HWND probe = CreateTestWindow(1, 1);
    HDC probeDC = GetDC(probe);
    int format = TrueColourFormat(probeDC, true);
    ReleaseDC(probe, probeDC);
    DestroyWindow(probe);

    GLWindow a(64, 64, format), b(64, 64, format);
    ShowWindow(a.hwnd, SW_SHOW);
    ShowWindow(b.hwnd, SW_SHOW);
    auto paint = [](const GLWindow& w, int frame) {
        // The window procedure's part: DefWindowProcA's WM_PAINT runs BeginPaint / EndPaint.
        InvalidateRect(w.hwnd, nullptr, TRUE);
        if (frame % 2) {
            UpdateWindow(w.hwnd);
        } else {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        }
        // The component's part.
        if (wglGetCurrentContext() != w.rc) wglMakeCurrent(w.dc, w.rc);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(w.dc);
    };
    for (int i = 0; i < 4; ++i) paint(i % 2 ? a : b, i);  // first bindings and buffers out of the way
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 50; ++i) paint(i % 4 < 2 ? a : b, i);  // switching contexts every other frame
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(GetUpdateRect(a.hwnd, nullptr, FALSE), FALSE) << "the paints validated the windows";
}

}  // namespace
}  // namespace win32test
