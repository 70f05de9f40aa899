// The paint cycle allocates nothing: heap allocations made through operator new are counted over
// a thousand steady-state paints (Repaint: the window's paint message, the component's cycle,
// clear and present). Mesa's own buffers come from malloc inside the driver and are not ours to
// count.
#include "paint_fixture.hpp"
#include "support/allocation_counter.hpp"

namespace {

TEST_F(PaintTest, SteadyStatePaintsAllocateNothing) {
    gl->OnGLPaint([](TObject*) { glClear(GL_DEPTH_BUFFER_BIT); });
    gl->OnResize = [](TObject* s) { glViewport(0, 0, static_cast<TOpenGL*>(s)->Width(), 48); };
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

}  // namespace
