// GDI drawing on a window with WS_CLIPCHILDREN leaves its visible children's areas out, as Win32
// clips such a window's DC (and drawing code skips what would be left out), and a child that goes
// away or moves leaves its old place to be painted again by the parent.
#include <algorithm>
#include <vector>

#include "win32_fixture.hpp"
#include "window_system_spy.hpp"

namespace win32test {
namespace {

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

long Area(const RECT& r) { return static_cast<long>(r.right - r.left) * (r.bottom - r.top); }

struct ClipCase {
    const char* name;
    DWORD parentStyle;
    DWORD childStyle;
    bool clipped;  // whether the child's area is left out
};

class ClipChildren : public ::testing::TestWithParam<ClipCase> {};

// A 100 x 80 parent with a 40 x 30 child at (20, 10), painted white all over through a window DC.
TEST_P(ClipChildren, DrawingOnTheParentReachesWhatItsVisibleChildrenLeave) {
    const ClipCase& c = GetParam();
    HWND parent = CreateTestWindow(100, 80, WS_VISIBLE | c.parentStyle);
    HWND child = CreateWindowExA(0, TestClassName(), "child", c.childStyle, 20, 10, 40, 30, parent, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    WindowSystemSpy spy;
    HDC dc = GetDC(parent);
    ASSERT_TRUE(BitBlt(dc, 0, 0, 100, 80, nullptr, 0, 0, WHITENESS));
    ReleaseDC(parent, dc);

    const RECT under{20, 10, 60, 40};
    long area = 0;
    for (const auto& [surface, r] : spy.drawn) {
        EXPECT_EQ(surface, SurfaceOf(parent));
        if (c.clipped) EXPECT_FALSE(Overlap(r, under)) << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
        area += Area(r);
    }
    EXPECT_EQ(area, c.clipped ? 100 * 80 - 40 * 30 : 100 * 80);
    // What shows of the parent beside the child is what was drawn.
    std::vector<std::uint32_t> shown = Shown(parent, 100, 80);
    EXPECT_EQ(shown[5 * 100 + 5], 0xFFFFFFu);
    EXPECT_EQ(shown[79 * 100 + 99], 0xFFFFFFu);
    DestroyWindow(parent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipChildren,
    ::testing::Values(ClipCase{"ClipChildrenLeavesAShownChildOut", WS_CLIPCHILDREN, WS_CHILD | WS_VISIBLE, true},
                      ClipCase{"AHiddenChildIsNotLeftOut", WS_CLIPCHILDREN, WS_CHILD, false},
                      ClipCase{"WithoutClipChildrenTheParentDrawsUnderIt", 0, WS_CHILD | WS_VISIBLE, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Drawing code asks first which part of an area drawing reaches, and skips the rest: nothing of a
// parent that its children fill, the strip a child leaves, all of a parent without the style.
TEST(ClipChildrenReach, TheBoxThatDrawingReaches) {
    struct Case {
        const char* name;
        DWORD parentStyle;
        RECT child;
        bool reaches;
        RECT box;
    };
    const Case cases[] = {
        {"filled by its child", WS_CLIPCHILDREN, {0, 0, 100, 80}, false, {}},
        {"a child over all but a strip", WS_CLIPCHILDREN, {0, 0, 100, 60}, true, {0, 60, 100, 80}},
        {"a child in the middle", WS_CLIPCHILDREN, {20, 10, 60, 40}, true, {0, 0, 100, 80}},
        {"without WS_CLIPCHILDREN", 0, {0, 0, 100, 80}, true, {0, 0, 100, 80}},
    };
    for (const Case& c : cases) {
        HWND parent = CreateTestWindow(100, 80, WS_VISIBLE | c.parentStyle);
        CreateWindowExA(0, TestClassName(), "child", WS_CHILD | WS_VISIBLE, c.child.left, c.child.top,
                        c.child.right - c.child.left, c.child.bottom - c.child.top, parent, nullptr, nullptr, nullptr);
        HDC dc = GetDC(parent);
        RECT area{-10, -10, 200, 200};  // beyond the window on every side
        const bool reaches = win32::LookupDC(dc)->NarrowToReached(area);
        EXPECT_EQ(reaches, c.reaches) << c.name;
        if (c.reaches) {
            EXPECT_EQ(area.left, c.box.left) << c.name;
            EXPECT_EQ(area.top, c.box.top) << c.name;
            EXPECT_EQ(area.right, c.box.right) << c.name;
            EXPECT_EQ(area.bottom, c.box.bottom) << c.name;
        }
        ReleaseDC(parent, dc);
        DestroyWindow(parent);
    }
}

// Hiding, moving or shrinking a shown child has the parent paint where the child was.
TEST(ClipChildrenUncovering, TheChildsOldPlaceIsInTheParentsUpdateRegion) {
    struct Change {
        const char* name;
        void (*apply)(HWND child);
    };
    const Change changes[] = {
        {"hidden", [](HWND h) { ShowWindow(h, SW_HIDE); }},
        {"moved", [](HWND h) { SetWindowPos(h, nullptr, 50, 40, 40, 30, SWP_NOZORDER | SWP_NOSIZE); }},
        {"shrunk", [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 10, 10, SWP_NOZORDER | SWP_NOMOVE); }},
    };
    for (const Change& change : changes) {
        HWND parent = CreateTestWindow(100, 80, WS_VISIBLE | WS_CLIPCHILDREN);
        HWND child = CreateWindowExA(0, TestClassName(), "child", WS_CHILD | WS_VISIBLE, 20, 10, 40, 30, parent,
                                     nullptr, nullptr, nullptr);
        ValidateRect(parent, nullptr);
        change.apply(child);
        RECT update{};
        ASSERT_TRUE(GetUpdateRect(parent, &update, FALSE)) << change.name;
        EXPECT_LE(update.left, 20) << change.name;
        EXPECT_LE(update.top, 10) << change.name;
        EXPECT_GE(update.right, 60) << change.name;
        EXPECT_GE(update.bottom, 40) << change.name;
        DestroyWindow(parent);
    }
}

}  // namespace
}  // namespace win32test
