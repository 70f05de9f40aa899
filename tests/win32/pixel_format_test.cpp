// Pixel formats: the list, ChoosePixelFormat's choices, SetPixelFormat's one-format-for-life rule.
#include <cstring>

#include "win32_fixture.hpp"

namespace win32test {
namespace {

// The request the framework component starts from, with its default flags and bit counts.
PIXELFORMATDESCRIPTOR ComponentDefaultRequest() {
    // Zeroed first, so each field not set below, such as the alpha bits, asks for nothing.
    PIXELFORMATDESCRIPTOR r{};
    r.nSize = sizeof r;
    r.nVersion = 1;
    r.dwFlags = PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    r.iPixelType = PFD_TYPE_RGBA;
    r.cColorBits = 32;
    r.cRedBits = 8, r.cRedShift = 16;
    r.cGreenBits = 8, r.cGreenShift = 8;
    r.cBlueBits = 8, r.cBlueShift = 0;
    // No listed format has an accumulation buffer, so this part can never be met; choosing must
    // pass over it instead of failing.
    r.cAccumBits = 64;
    r.cAccumRedBits = r.cAccumGreenBits = r.cAccumBlueBits = 16;
    r.cDepthBits = 32;
    r.cStencilBits = 8;
    return r;
}

// Gives each test a new window and DC. A window keeps its first pixel format for life, so tests
// sharing one would depend on the order they run in.
class PixelFormats : public ::testing::Test {
protected:
    void SetUp() override {
        hwnd_ = CreateTestWindow(8, 8);
        dc_ = GetDC(hwnd_);
        // With a null descriptor nothing is written and the return value is the number of formats,
        // which is also the highest valid index, as they count from 1.
        count_ = DescribePixelFormat(dc_, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr);
    }
    void TearDown() override {
        ReleaseDC(hwnd_, dc_);
        DestroyWindow(hwnd_);
    }
    // A successful call returns the format count, not just a non-zero value, so each use checks
    // that too. A failure is recorded but does not stop the test, and the caller then gets a
    // zeroed descriptor.
    PIXELFORMATDESCRIPTOR Describe(int index) {
        PIXELFORMATDESCRIPTOR p{};
        EXPECT_EQ(DescribePixelFormat(dc_, index, sizeof p, &p), count_);
        return p;
    }
    HWND hwnd_ = nullptr;
    HDC dc_ = nullptr;
    int count_ = 0;
};

TEST_F(PixelFormats, ListsTheConfigsTwiceThenTheGenericPaletteFormats) {
    // Four formats are the palette ones, so more than four means there is at least one true-colour
    // format to check.
    ASSERT_GT(count_, 4);
    // Counts the palette formats and checks their place: once it is above zero, a later format
    // without a palette fails.
    int palette = 0;
    for (int i = 1; i <= count_; ++i) {
        PIXELFORMATDESCRIPTOR p = Describe(i);
        EXPECT_EQ(p.nSize, 40);
        EXPECT_EQ(p.nVersion, 1);
        EXPECT_TRUE(p.dwFlags & PFD_DRAW_TO_WINDOW);
        EXPECT_TRUE(p.dwFlags & PFD_SUPPORT_OPENGL);
        EXPECT_EQ(p.cAccumBits, 0) << "format " << i << ": contexts have no accumulation buffer";
        if (p.dwFlags & PFD_NEED_PALETTE) {
            ++palette;
            EXPECT_TRUE(p.dwFlags & PFD_GENERIC_FORMAT);
            EXPECT_EQ(p.cColorBits, 8);
        } else {
            EXPECT_EQ(palette, 0) << "palette formats come last";
            EXPECT_TRUE(p.cColorBits == 16 || p.cColorBits == 24 || p.cColorBits == 32) << int(p.cColorBits);
            // Formats come in pairs: single- then double-buffered, otherwise equal.
            PIXELFORMATDESCRIPTOR pair = Describe(i % 2 ? i + 1 : i - 1);
            // XOR keeps only the bits that differ, so the twins must agree on every other flag.
            // The odd index is the single-buffered one, as with 7 and 8.
            EXPECT_EQ(p.dwFlags ^ pair.dwFlags, PFD_DOUBLEBUFFER);
            EXPECT_EQ(((i % 2) == 0), (p.dwFlags & PFD_DOUBLEBUFFER) != 0);
            EXPECT_EQ(p.cDepthBits, pair.cDepthBits);
        }
    }
    EXPECT_EQ(palette, 4) << "3-3-2 and colour index, single and double";
}

TEST_F(PixelFormats, DescribeReturnsTheCountAndRefusesBadIndices) {
    PIXELFORMATDESCRIPTOR p{};
    // The index matters only when there is a descriptor to fill: 0 with a null pointer still
    // returns the count, while 0 with a buffer is refused.
    EXPECT_EQ(DescribePixelFormat(dc_, 0, sizeof p, nullptr), count_);
    EXPECT_EQ(DescribePixelFormat(dc_, 0, sizeof p, &p), 0);
    EXPECT_EQ(DescribePixelFormat(dc_, count_ + 1, sizeof p, &p), 0);
    EXPECT_EQ(DescribePixelFormat(nullptr, 1, sizeof p, &p), 0);

    // Only nBytes are written.
    std::memset(&p, 0xAB, sizeof p);
    // Four bytes hold just nSize and nVersion, so dwFlags, which starts at offset 4, must keep the
    // fill pattern. nSize still gives the full 40, not the bytes copied.
    EXPECT_EQ(DescribePixelFormat(dc_, 1, 4, &p), count_);
    EXPECT_EQ(p.nSize, 40);
    EXPECT_EQ(p.dwFlags, 0xABABABABu);
}

TEST_F(PixelFormats, TheComponentsDefaultRequestGetsDoubleBuffered8888WithDepth24Stencil8) {
    PIXELFORMATDESCRIPTOR request = ComponentDefaultRequest();
    // The request wants depth 32 and stencil 8, which no 8-8-8-8 config offers together. The
    // stencil wins and depth drops to 24, rather than taking 32/0.
    int index = ChoosePixelFormat(dc_, &request);
    // Mesa's configs 21..25 are 8-8-8-8 with depth/stencil 0/0, 16/0, 24/0, 24/8, 32/0; each
    // gives a single- then a double-buffered format, so 24/8 double-buffered is format 8.
    EXPECT_EQ(index, 8);
    PIXELFORMATDESCRIPTOR g = Describe(index);
    EXPECT_EQ(g.dwFlags, PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL);
    EXPECT_EQ(g.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(g.cColorBits, 32);
    // The shifts put blue in the lowest byte, then green, red and alpha on top. Collecting the
    // BYTE fields as ints makes a failure print numbers instead of characters.
    EXPECT_EQ((std::vector<int>{g.cRedBits, g.cRedShift, g.cGreenBits, g.cGreenShift, g.cBlueBits, g.cBlueShift,
                                g.cAlphaBits, g.cAlphaShift}),
              (std::vector<int>{8, 16, 8, 8, 8, 0, 8, 24}));
    EXPECT_EQ(g.cAccumBits, 0);
    EXPECT_EQ(g.cDepthBits, 24);
    EXPECT_EQ(g.cStencilBits, 8);
    EXPECT_EQ(g.cAuxBuffers, 0);
    EXPECT_EQ(g.iLayerType, PFD_MAIN_PLANE);
}

struct ChoiceCase {
    const char* what;
    DWORD flags;
    BYTE pixelType, colour, depth, stencil;
    // What the granted format must have (or index 0 when nothing qualifies).
    bool none;
    // Compared only when a format is expected; cases with none set leave these at zero.
    BYTE wantColour, wantDepth, wantStencil;
    bool wantPalette;
};

TEST_F(PixelFormats, ChoosesTheClosestFormatWithoutGoingUnder) {
    const DWORD window = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    // Depth 16 is met exactly where it exists, while 48 colour and 64 depth bits exceed the list
    // and fall back to 32 and 32. Both palette cases get 24/8 whatever depth and stencil they
    // asked for.
    const ChoiceCase cases[] = {
        {"exact 24/24/8", window | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, 24, 24, 8, false, 24, 24, 8, false},
        {"16 bits gets 5-6-5", window, PFD_TYPE_RGBA, 16, 16, 0, false, 16, 16, 0, false},
        {"depth 32 without stencil", window, PFD_TYPE_RGBA, 32, 32, 0, false, 32, 32, 0, false},
        {"nothing above: the largest", window, PFD_TYPE_RGBA, 48, 64, 0, false, 32, 32, 0, false},
        {"no depth asked: none given", window, PFD_TYPE_RGBA, 32, 0, 0, false, 32, 0, 0, false},
        {"8 bits gets the 3-3-2 palette format", window | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, 8, 16, 0, false, 8, 24, 8, true},
        {"colour index", window, PFD_TYPE_COLORINDEX, 8, 0, 0, false, 8, 24, 8, true},
        {"no flags: single-buffered", 0, PFD_TYPE_RGBA, 32, 24, 8, false, 32, 24, 8, false},
        {"bitmaps are not drawn into", PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL, PFD_TYPE_RGBA, 32, 24, 8, true, 0, 0, 0, false},
        {"no stereo formats", window | PFD_STEREO, PFD_TYPE_RGBA, 32, 24, 8, true, 0, 0, 0, false},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        PIXELFORMATDESCRIPTOR r{};
        r.nSize = sizeof r;
        r.nVersion = 1;
        r.dwFlags = c.flags;
        r.iPixelType = c.pixelType;
        r.cColorBits = c.colour;
        r.cDepthBits = c.depth;
        r.cStencilBits = c.stencil;
        int index = ChoosePixelFormat(dc_, &r);
        // Index 0 stands for no match and cannot be described, so the case ends here.
        if (c.none) {
            EXPECT_EQ(index, 0);
            continue;
        }
        ASSERT_NE(index, 0);
        PIXELFORMATDESCRIPTOR g = Describe(index);
        EXPECT_EQ(g.cColorBits, c.wantColour);
        EXPECT_EQ(g.cDepthBits, c.wantDepth);
        EXPECT_EQ(g.cStencilBits, c.wantStencil);
        EXPECT_EQ((g.dwFlags & PFD_NEED_PALETTE) != 0, c.wantPalette);
        // Checked both ways: a request without the flag must get a single-buffered format, just as
        // one with it must get a double-buffered one.
        EXPECT_EQ(g.dwFlags & PFD_DOUBLEBUFFER, c.flags & PFD_DOUBLEBUFFER);
        EXPECT_EQ(g.iPixelType, c.pixelType);
    }
}

TEST_F(PixelFormats, DoubleBufferDontCareTakesEither) {
    PIXELFORMATDESCRIPTOR r = ComponentDefaultRequest();
    // Formats 7 and 8 differ only in buffering, so with that ignored they tie and the lower index
    // is returned.
    r.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER_DONTCARE;
    EXPECT_EQ(ChoosePixelFormat(dc_, &r), 7) << "the single-buffered twin of format 8 comes first";
}

TEST_F(PixelFormats, AWindowTakesOneFormatForItsLife) {
    EXPECT_EQ(GetPixelFormat(dc_), 0);
    // The index alone selects the format; the descriptor may be null.
    ASSERT_TRUE(SetPixelFormat(dc_, 8, nullptr));
    EXPECT_EQ(GetPixelFormat(dc_), 8);
    EXPECT_FALSE(SetPixelFormat(dc_, 8, nullptr)) << "not even the same one again";
    EXPECT_FALSE(SetPixelFormat(dc_, 2, nullptr));
    EXPECT_EQ(GetPixelFormat(dc_), 8);

    HDC second = GetDC(hwnd_);  // the format belongs to the window, not to one DC
    EXPECT_EQ(GetPixelFormat(second), 8);
    EXPECT_FALSE(SetPixelFormat(second, 1, nullptr));
    ReleaseDC(hwnd_, second);
}

TEST_F(PixelFormats, SetPixelFormatRefusesBadIndicesAndDCsWithoutAWindow) {
    EXPECT_FALSE(SetPixelFormat(dc_, 0, nullptr));
    EXPECT_FALSE(SetPixelFormat(dc_, count_ + 1, nullptr));
    EXPECT_EQ(GetPixelFormat(dc_), 0) << "a refused call leaves the window without a format";
    // The screen's DC has no window to hold a format. Index 8 is accepted for a window's DC, so
    // the refusal comes from the DC and not from the index.
    HDC screen = GetDC(nullptr);
    EXPECT_FALSE(SetPixelFormat(screen, 8, nullptr));
    ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace win32test
