// The paint path allocates nothing with operator new: the WM_PAINT that the queue synthesises or
// UpdateWindow sends, BeginPaint / EndPaint, wglGetCurrentContext, wglMakeCurrent and SwapBuffers,
// frame after frame.
#include "win32_fixture.hpp"
#include "support/allocation_counter.hpp"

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
    long allocations;
    {
        testsupport::AllocationCount count;
        for (int i = 0; i < 50; ++i) paint(i % 4 < 2 ? a : b, i);  // switching contexts every other frame
        allocations = count.Allocations();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(GetUpdateRect(a.hwnd, nullptr, FALSE), FALSE) << "the paints validated the windows";
}

}  // namespace
}  // namespace win32test
