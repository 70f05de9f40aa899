// The paint cycle allocates nothing: heap allocations made through operator new are counted over
// a thousand steady-state paints (Repaint: the window's paint message, the component's cycle,
// clear and present), and over frames that a timer drives through the message loop (the wait,
// the window system's events, WM_TIMER, the queued WM_PAINT). Mesa's own buffers come from malloc
// inside the driver and are not ours to count.
#include <vcl/ExtCtrls.hpp>

#include "paint_fixture.hpp"
#include "support/allocation_counter.hpp"

namespace {

TEST_F(PaintTest, SteadyStatePaintsAllocateNothing) {
    gl->SetOnGLPaint([](TObject*) { glClear(GL_DEPTH_BUFFER_BIT); });
    gl->SetOnResize([](TObject* s) { glViewport(0, 0, static_cast<TOpenGL*>(s)->Width(), 48); });
    Show();
    for (int i = 0; i < 10; ++i) gl->Repaint();
    long allocations;
    {
        testsupport::AllocationCount count;
        for (int i = 0; i < 1000; ++i) gl->Repaint();
        allocations = count.Allocations();
    }
    EXPECT_EQ(allocations, 0);
}

TEST_F(PaintTest, TimerDrivenFramesThroughTheMessageLoopAllocateNothing) {
    int frames = 0, ticks = 0;
    gl->SetOnGLPaint([&frames](TObject*) {
        ++frames;
        glClear(GL_DEPTH_BUFFER_BIT);
    });
    TTimer* timer = new TTimer(form);
    timer->SetInterval(1);
    timer->SetOnTimer([this, &ticks](TObject*) {
        ++ticks;
        gl->Invalidate();
    });
    Show();
    // The loop as Application->Run turns it, until n more frames were painted (or, should paints
    // stop coming, until far more ticks than that went by).
    auto runFrames = [&](int n) {
        const int lastFrame = frames + n, lastTick = ticks + 100 * n;
        while (frames < lastFrame && ticks < lastTick) Application->HandleMessage();
        return frames >= lastFrame;
    };
    ASSERT_TRUE(runFrames(20)) << "warm-up: the timer's invalidations made no paints";
    long allocations;
    bool painted;
    {
        testsupport::AllocationCount count;
        painted = runFrames(200);
        allocations = count.Allocations();
    }
    ASSERT_TRUE(painted);
    EXPECT_EQ(allocations, 0) << "over 200 frames";
}

}  // namespace
