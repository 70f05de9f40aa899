// What a capture allocates: GetOpenGLBmp makes the bitmap and reads the control's frame into it,
// with a fixed number of blocks whatever the size (the pixels themselves are one block of the
// bitmap's; the frame is read through GL straight into it). Counted with operator new, on
// whichever backend the program runs (headless, or either GL path of x11).
#include <memory>

#include "../paint/paint_fixture.hpp"

#include <vcl/Graphics.hpp>

#include "support/allocation_counter.hpp"

namespace {

class CaptureAllocations : public PaintTest {
protected:
    void SizeTo(int w, int h) {
        form->SetBounds(0, 0, w, h);
        gl->SetBounds(0, 0, w, h);
    }
    // The blocks of a capture at w x h; the fewest of a few, since the process's tables (of
    // handles, of messages) grow now and then on the way, a block every so often whatever the size.
    long BlocksOfCaptureAt(int w, int h) {
        SizeTo(w, h);
        long fewest = -1;
        for (int i = 0; i < 5; ++i) {
            testsupport::AllocationCount count;
            std::unique_ptr<TBitmap> bmp(gl->GetOpenGLBmp());
            const long blocks = count.Allocations();
            EXPECT_NE(bmp, nullptr);
            if (fewest < 0 || blocks < fewest) fewest = blocks;
        }
        return fewest;
    }
};

TEST_F(CaptureAllocations, AreFewAndTheSameAtEverySize) {
    gl->SetOnGLPaint(DrawRedLeftHalf);
    Show();
    const int sizes[][2] = {{64, 48}, {640, 480}, {1920, 1080}};
    for (const auto& s : sizes) {  // every cache warm at every size first
        SizeTo(s[0], s[1]);
        for (int i = 0; i < 3; ++i) std::unique_ptr<TBitmap>(gl->GetOpenGLBmp());
    }
    const long vga = BlocksOfCaptureAt(640, 480);
    EXPECT_EQ(BlocksOfCaptureAt(1920, 1080), vga);
    // A picture too small to be worth keeping aside (util/pixel_memory.hpp) takes its pixels
    // from the heap each time: one block more, whatever else.
    EXPECT_EQ(BlocksOfCaptureAt(64, 48), vga + 1);
    // A raw readback into a bitmap of one's own takes a handful (the image, its rows, a DIB
    // section); twice that is the bound.
    EXPECT_LE(vga, 16);
}

}  // namespace
