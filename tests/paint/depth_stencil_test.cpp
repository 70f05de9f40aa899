// A window has one depth and one stencil buffer: what a paint leaves in them is there at the next
// paint, whatever the presentation did with the colour in between. Each paint reads both buffers
// before it writes anything and then writes values of its own, different in each half of the
// control and different from every earlier paint, so a buffer that comes back from an older paint
// (or cleared, or from the other half) shows. A paint may also end with a scissor box of its own
// still on (a one-pixel box in a corner): the buffers still come back whole, and the box is still
// on at the next paint.
#include "paint_fixture.hpp"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What one paint finds (before writing) and leaves (after writing) at one point.
struct Ancillary {
    GLuint depth = 0;
    GLubyte stencil = 0;
    bool operator==(const Ancillary&) const = default;
};
void PrintTo(const Ancillary& a, std::ostream* os) { *os << "depth " << a.depth << ", stencil " << int(a.stencil); }

Ancillary ReadAncillary(int x, int y) {
    Ancillary a;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &a.depth);
    glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &a.stencil);
    return a;
}

// Clears the depth and stencil of columns [x, x + w) to the given values.
void WriteAncillary(int x, int w, int h, double depth, int stencil) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, 0, w, h);
    glClearDepth(depth);
    glClearStencil(stencil);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

struct PaintRecord {
    Ancillary foundLeft, foundRight, leftLeft, leftRight;
    bool foundScissored = false;
};

struct Painting {
    const char* name;
    bool doubleBuffered;
    bool leavesScissorOn;
};
void PrintTo(const Painting& p, std::ostream* os) { *os << p.name; }

class DepthAndStencil : public PaintTest, public ::testing::WithParamInterface<Painting> {};

TEST_P(DepthAndStencil, SurviveFromOnePaintToTheNext) {
    const bool doubleBuffered = GetParam().doubleBuffered, leavesScissorOn = GetParam().leavesScissorOn;
    TGLFlags flags = gl->GLFlags();
    if (doubleBuffered)
        flags << f_DOUBLEBUFFER;
    else
        flags >> f_DOUBLEBUFFER;
    gl->SetGLFlags(flags);
    gl->SetGLDepthBits(24);  // the request always asks for 8 stencil bits

    std::vector<PaintRecord> paints;
    gl->SetOnGLPaint([&paints, leavesScissorOn](TObject* sender) {
        auto* g = static_cast<TOpenGL*>(sender);
        const int w = g->Width(), h = g->Height(), k = static_cast<int>(paints.size()) + 1;
        PaintRecord r;
        r.foundScissored = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        r.foundLeft = ReadAncillary(5, 5);
        r.foundRight = ReadAncillary(w - 5, h - 5);
        WriteAncillary(0, w / 2, h, k / 16.0, 10 + k);
        WriteAncillary(w / 2, w - w / 2, h, 1.0 - k / 16.0, 100 + k);
        r.leftLeft = ReadAncillary(5, 5);
        r.leftRight = ReadAncillary(w - 5, h - 5);
        if (leavesScissorOn) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
        }
        paints.push_back(r);
    });
    Show();
    PIXELFORMATDESCRIPTOR pfd{};
    HDC dc = GetDC(gl->Handle());
    DescribePixelFormat(dc, GetPixelFormat(dc), sizeof pfd, &pfd);
    ReleaseDC(gl->Handle(), dc);
    ASSERT_GT(pfd.cDepthBits, 0);
    ASSERT_EQ(pfd.cStencilBits, 8);
    ASSERT_EQ((pfd.dwFlags & PFD_DOUBLEBUFFER) != 0, doubleBuffered);

    for (int i = 0; i < 6; ++i) gl->Repaint();
    ASSERT_GE(paints.size(), 6u);
    const double depthScale = std::ldexp(1.0, 32) - 1.0;  // GL_UNSIGNED_INT spans [0, 1]
    for (std::size_t k = 1; k < paints.size(); ++k) {
        SCOPED_TRACE("paint " + std::to_string(k + 1));
        const PaintRecord& before = paints[k - 1];
        // What was written is what the buffers hold (a sanity check of the writing itself) ...
        EXPECT_NEAR(before.leftLeft.depth / depthScale, static_cast<double>(k) / 16.0, 1e-6);
        EXPECT_EQ(before.leftLeft.stencil, 10 + k);
        EXPECT_EQ(before.leftRight.stencil, 100 + k);
        // ... and the next paint finds exactly that.
        EXPECT_EQ(paints[k].foundLeft, before.leftLeft);
        EXPECT_EQ(paints[k].foundRight, before.leftRight);
        EXPECT_EQ(paints[k].foundScissored, leavesScissorOn);
    }
}

INSTANTIATE_TEST_SUITE_P(Buffering, DepthAndStencil,
                         ::testing::Values(Painting{"DoubleBuffered", true, false},
                                           Painting{"SingleBuffered", false, false},
                                           Painting{"DoubleBufferedScissorLeftOn", true, true},
                                           Painting{"SingleBufferedScissorLeftOn", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
