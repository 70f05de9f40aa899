// Rendering on the real headless backend: what a window shows after OpenGL draws into it, through
// the Win32 calls.
#include <thread>

#include "win32_fixture.hpp"

namespace win32test {
namespace {

using Pixels = std::vector<std::uint32_t>;

Pixels Filled(int w, int h, std::uint32_t colour) {
    return Pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), colour);
}

class Rendering : public ::testing::Test {
protected:
    // The probe window never gets a pixel format of its own. The format numbers found through its
    // DC are then set on other windows.
    void SetUp() override {
        probe_ = CreateTestWindow(1, 1);
        probeDC_ = GetDC(probe_);
    }
    void TearDown() override {
        ReleaseDC(probe_, probeDC_);
        DestroyWindow(probe_);
    }
    HWND probe_ = nullptr;
    HDC probeDC_ = nullptr;  // for finding formats
};

TEST_F(Rendering, DoubleBufferedWindowShowsTheLastPresentedFrame) {
    GLWindow w(32, 24, TrueColourFormat(probeDC_, true));
    ClearTo(1, 0, 0);
    ASSERT_TRUE(SwapBuffers(w.dc));
    EXPECT_EQ(Shown(w.hwnd, 32, 24), Filled(32, 24, kRed));

    ClearTo(0, 0, 1);  // drawn, not presented
    // Makes sure the blue clear has been carried out; otherwise red below could merely mean that
    // the drawing was late.
    glFinish();
    EXPECT_EQ(Shown(w.hwnd, 32, 24), Filled(32, 24, kRed));

    ASSERT_TRUE(SwapBuffers(w.dc));
    EXPECT_EQ(Shown(w.hwnd, 32, 24), Filled(32, 24, kBlue));
    EXPECT_EQ(wglGetCurrentContext(), w.rc) << "presenting keeps the context current";
}

TEST_F(Rendering, SingleBufferedWindowShowsWhatIsDrawn) {
    GLWindow w(20, 10, TrueColourFormat(probeDC_, false));
    ClearTo(0, 1, 0);
    EXPECT_EQ(Shown(w.hwnd, 20, 10), Filled(20, 10, kGreen));
    EXPECT_TRUE(SwapBuffers(w.dc));
    EXPECT_EQ(Shown(w.hwnd, 20, 10), Filled(20, 10, kGreen));
}

TEST_F(Rendering, ReadsARectangleTopDownAndZeroOutsideTheWindow) {
    GLWindow w(16, 8, TrueColourFormat(probeDC_, false));
    ClearTo(0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 4, 16, 4);  // GL's bottom-up rows 4..7: the window's top half
    ClearTo(1, 0, 0);
    glDisable(GL_SCISSOR_TEST);

    // The filler differs from every value expected below, so a zero outside the window must have
    // been written by the call.
    Pixels px(20 * 8, 0xDEADBEEF);
    // The rectangle starts at window (2, 2) and is 20 x 8, while 14 columns and 6 rows of the
    // window remain from there. The rest hangs over the right and bottom edges. The last argument
    // is the row length in bytes.
    ASSERT_TRUE(win32::ReadWindowPixels(w.hwnd, 2, 2, 20, 8, px.data(), 20 * 4));
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * 20 + x)]; };
    EXPECT_EQ(at(0, 0), kRed);    // window (2, 2): top half
    EXPECT_EQ(at(0, 2), kBlue);   // window (2, 4): bottom half
    EXPECT_EQ(at(13, 5), kBlue);  // window (15, 7): the last pixel
    EXPECT_EQ(at(14, 0), 0u);     // right of the window
    EXPECT_EQ(at(0, 6), 0u);      // below the window
}

// The palette the component builds for a granted palette format: the colour bits spread over
// 0..255 (here for 3-3-2).
std::vector<PALETTEENTRY> SpreadPalette() {
    std::vector<PALETTEENTRY> p(256);
    // Shifts bind tighter than &, so the three fields are bits 0-2, 3-5 and 6-7. Index 212 = 4 | 2
    // << 3 | 3 << 6 gives red 4 * 255 / 7 = 145, green 2 * 255 / 7 = 72 and blue 3 * 255 / 3 =
    // 255.
    for (int i = 0; i < 256; ++i)
        p[static_cast<std::size_t>(i)] = {static_cast<BYTE>((i & 7) * 255 / 7), static_cast<BYTE>((i >> 3 & 7) * 255 / 7),
                                          static_cast<BYTE>((i >> 6 & 3) * 255 / 3), 0};
    return p;
}

HPALETTE MakePalette(const std::vector<PALETTEENTRY>& entries) {
    // LOGPALETTE already ends in one PALETTEENTRY, so this reserves one entry more than needed.
    // The buffer ends with the function; the returned palette is the caller's to delete.
    std::vector<unsigned char> memory(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(memory.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(entries.size());
    std::copy(entries.begin(), entries.end(), lp->palPalEntry);
    return CreatePalette(lp);
}

TEST_F(Rendering, Rgb332FormatShowsColoursThroughTheRealisedPalette) {
    int format = Rgb332Format(probeDC_, true);
    ASSERT_NE(format, 0);
    PIXELFORMATDESCRIPTOR pfd{};
    DescribePixelFormat(probeDC_, format, sizeof pfd, &pfd);
    EXPECT_EQ(pfd.dwFlags & (PFD_NEED_PALETTE | PFD_GENERIC_FORMAT), PFD_NEED_PALETTE | PFD_GENERIC_FORMAT);
    EXPECT_EQ(pfd.cColorBits, 8);
    EXPECT_EQ((std::vector<int>{pfd.cRedBits, pfd.cRedShift, pfd.cGreenBits, pfd.cGreenShift, pfd.cBlueBits, pfd.cBlueShift}),
              (std::vector<int>{3, 0, 3, 3, 2, 6}));

    GLWindow w(8, 8, format);
    // (128, 64, 255) falls in index 4 | 2 << 3 | 3 << 6.
    ClearTo(128 / 255.0f, 64 / 255.0f, 1.0f);
    SwapBuffers(w.dc);
    EXPECT_EQ(Shown(w.hwnd, 8, 8)[0], 0x9148FFu) << "before any palette: the 3-3-2 spread";

    HPALETTE spread = MakePalette(SpreadPalette());
    SelectPalette(w.dc, spread, FALSE);
    EXPECT_EQ(RealizePalette(w.dc), 256u);
    // No drawing or swap since the palette came in: the frame presented earlier is now shown
    // through it. The spread palette gives this index the same colour as the fallback did, so the
    // picture stays the same.
    EXPECT_EQ(Shown(w.hwnd, 8, 8), Filled(8, 8, 0x9148FF));  // (145, 72, 255)

    std::vector<PALETTEENTRY> odd = SpreadPalette();
    // Changes just the entry the picture uses, number 212. The new colour (10, 20, 30) = 0x0A141E
    // can then come from nowhere but the selected palette.
    odd[4 | 2 << 3 | 3 << 6] = {10, 20, 30, 0};
    HPALETTE oddPalette = MakePalette(odd);
    SelectPalette(w.dc, oddPalette, FALSE);
    RealizePalette(w.dc);
    EXPECT_EQ(Shown(w.hwnd, 8, 8)[0], 0x0A141Eu);

    DeleteObject(spread);
    DeleteObject(oddPalette);
}

TEST_F(Rendering, ColourIndexFormatShowsTheNearestPaletteEntry) {
    int format = FindFormat(probeDC_, [](const PIXELFORMATDESCRIPTOR& p) { return p.iPixelType == PFD_TYPE_COLORINDEX; });
    ASSERT_NE(format, 0);
    GLWindow w(4, 4, format);
    HPALETTE p = MakePalette({{0, 0, 0, 0}, {200, 0, 0, 0}, {0, 0, 250, 0}});
    SelectPalette(w.dc, p, FALSE);
    RealizePalette(w.dc);
    // About (230, 26, 51), much closer to (200, 0, 0) than to black or to (0, 0, 250), so entry 1
    // is shown, not the colour drawn.
    ClearTo(0.9f, 0.1f, 0.2f);
    glFinish();
    EXPECT_EQ(Shown(w.hwnd, 4, 4)[5], 0xC80000u);
    DeleteObject(p);
}

TEST_F(Rendering, SetWindowPosResizesTheSurface) {
    GLWindow w(16, 16, TrueColourFormat(probeDC_, true));
    ASSERT_TRUE(SetWindowPos(w.hwnd, nullptr, 5, 6, 40, 30, SWP_NOZORDER));
    RECT rc{};
    GetClientRect(w.hwnd, &rc);
    EXPECT_EQ(rc.right, 40);
    EXPECT_EQ(rc.bottom, 30);
    EXPECT_EQ(GetDeviceCaps(w.dc, HORZRES), 40);
    EXPECT_EQ(GetDeviceCaps(w.dc, VERTRES), 30);

    EXPECT_EQ(wglGetCurrentContext(), w.rc);
    // glClear is not limited by the viewport, so the whole enlarged surface turns green without a
    // glViewport call.
    ClearTo(0, 1, 0);
    SwapBuffers(w.dc);
    EXPECT_EQ(Shown(w.hwnd, 40, 30), Filled(40, 30, kGreen));

    ASSERT_TRUE(MoveWindow(w.hwnd, 0, 0, 10, 5, TRUE));
    ClearTo(1, 0, 0);
    SwapBuffers(w.dc);
    // Two columns more than the window has: px[9] is the last one inside, px[10] the first outside
    // and therefore zero.
    Pixels px = Shown(w.hwnd, 12, 5);
    EXPECT_EQ(px[9], kRed);
    EXPECT_EQ(px[10], 0u) << "the surface shrank with the window";
}

TEST_F(Rendering, MakeCurrentNullNullLeavesNoContext) {
    GLWindow w(4, 4, TrueColourFormat(probeDC_, true));
    ASSERT_EQ(wglGetCurrentContext(), w.rc);
    EXPECT_EQ(wglGetCurrentDC(), w.dc);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr)) << "with nothing current it still succeeds";
}

TEST_F(Rendering, CurrentContextIsPerThread) {
    GLWindow w(4, 4, TrueColourFormat(probeDC_, true));
    ASSERT_EQ(wglGetCurrentContext(), w.rc);
    // Starting values opposite to the ones expected first, so a thread that wrote nothing would
    // fail the checks. The threads hand their results over in these variables, which are read only
    // after join.
    HGLRC seenThere = reinterpret_cast<HGLRC>(1);
    BOOL madeCurrentThere = TRUE, deletedThere = TRUE;
    std::thread other([&] {
        seenThere = wglGetCurrentContext();
        madeCurrentThere = wglMakeCurrent(w.dc, w.rc);  // current on the main thread: refused
        deletedThere = wglDeleteContext(w.rc);
    });
    other.join();
    EXPECT_EQ(seenThere, nullptr);
    EXPECT_FALSE(madeCurrentThere);
    EXPECT_FALSE(deletedThere);
    EXPECT_EQ(wglGetCurrentContext(), w.rc);

    // Released here, it can be taken there.
    wglMakeCurrent(nullptr, nullptr);
    std::thread taker([&] {
        madeCurrentThere = wglMakeCurrent(w.dc, w.rc);
        seenThere = wglGetCurrentContext();
        // Let go before the thread ends: GLWindow's destructor deletes the context on the main
        // thread, and deleting is refused while another thread has it current.
        wglMakeCurrent(nullptr, nullptr);
    });
    taker.join();
    EXPECT_TRUE(madeCurrentThere);
    EXPECT_EQ(seenThere, w.rc);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(Rendering, DeletingTheCurrentContextMakesNoneCurrent) {
    // Built by hand instead of with GLWindow, whose destructor would delete the context a second
    // time.
    HWND hwnd = CreateTestWindow(4, 4);
    HDC dc = GetDC(hwnd);
    ASSERT_TRUE(SetPixelFormat(dc, TrueColourFormat(probeDC_, true), nullptr));
    HGLRC rc = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(wglMakeCurrent(dc, rc)) << "the handle is dead";
    ReleaseDC(hwnd, dc);
    DestroyWindow(hwnd);
}

TEST_F(Rendering, ContextsBindToWindowsOfTheirFormatOnly) {
    int doubleFormat = TrueColourFormat(probeDC_, true);
    GLWindow a(4, 4, doubleFormat);
    GLWindow b(4, 4, doubleFormat);
    GLWindow single(4, 4, TrueColourFormat(probeDC_, false));

    EXPECT_TRUE(wglMakeCurrent(b.dc, a.rc)) << "same format: a context may draw into another window";
    ClearTo(0, 0, 1);
    SwapBuffers(b.dc);
    EXPECT_EQ(Shown(b.hwnd, 4, 4)[0], kBlue);

    // The formats differ in double buffering. The refusal also drops a's context, which was
    // current until then.
    EXPECT_FALSE(wglMakeCurrent(single.dc, a.rc));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PIXEL_FORMAT);
    EXPECT_EQ(wglGetCurrentContext(), nullptr) << "a failed wglMakeCurrent leaves none current";
}

TEST_F(Rendering, NoContextWithoutAPixelFormat) {
    HWND hwnd = CreateTestWindow(4, 4);
    HDC dc = GetDC(hwnd);
    EXPECT_EQ(wglCreateContext(dc), nullptr);
    EXPECT_FALSE(SwapBuffers(dc));
    Pixels px = Shown(hwnd, 4, 4);
    EXPECT_EQ(px, Filled(4, 4, 0)) << "a window without a format shows black";
    ReleaseDC(hwnd, dc);
    DestroyWindow(hwnd);
}

TEST_F(Rendering, DestroyingTheWindowUnderACurrentContextKeepsGLHarmless) {
    HWND hwnd = CreateTestWindow(8, 8);
    HDC dc = GetDC(hwnd);
    ASSERT_TRUE(SetPixelFormat(dc, TrueColourFormat(probeDC_, true), nullptr));
    HGLRC rc = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    // No ReleaseDC follows, as the DC goes with the window. The context is a separate object: it
    // stays current without a window until it is deleted.
    DestroyWindow(hwnd);  // DC released with it
    ClearTo(1, 1, 1);     // must not crash
    glFinish();
    EXPECT_FALSE(SwapBuffers(dc));
    EXPECT_EQ(wglGetCurrentContext(), rc);
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

}  // namespace
}  // namespace win32test
