// The mouse on the x11 backend's windows, given as real input through XTest: what the pump
// delivers for clicks, the wheel, motion and the pointer crossing between a window and its child.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "x11/pumped_events.hpp"
#include "x11/x_observer.hpp"
#include <X11/keysym.h>

namespace {

using namespace vcl::backends;
using pumped::B;
using pumped::OfKinds;
using pumped::Pump;

// A 200 x 150 top-level window at (100, 100) of the screen, with a 60 x 50 child at (50, 40).
constexpr int kTopX = 100, kTopY = 100, kChildX = 50, kChildY = 40;

class PointerEvents : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_STREQ(Chosen().name, "x11") << "run this program under tools/testx/run-under-xvfb";
        top = B().CreateSurface(nullptr, 200, 150);
        B().PlaceSurface(top, kTopX, kTopY, true);
        child = B().CreateSurface(top, 60, 50);
        B().PlaceSurface(child, kChildX, kChildY, true);
        ASSERT_NE(child, nullptr);
        MoveTo(Place::Top, 10, 10);
        Pump();
    }
    void TearDown() override {
        B().DestroySurface(child);
        B().DestroySurface(top);
        Pump();
    }

    enum class Place { Top, Child, Outside };
    // Moves the pointer to (x, y) of the place (of the screen for Outside).
    void MoveTo(Place p, int x, int y) {
        const int ox = p == Place::Outside ? 0 : p == Place::Top ? kTopX : kTopX + kChildX;
        const int oy = p == Place::Outside ? 0 : p == Place::Top ? kTopY : kTopY + kChildY;
        observer.MovePointer(ox + x, oy + y);
    }
    Surface* SurfaceOf(Place p) const { return p == Place::Child ? child : p == Place::Top ? top : nullptr; }

    xobserver::Observer observer;
    Surface* top = nullptr;
    Surface* child = nullptr;
};

TEST_F(PointerEvents, ClicksAndTheWheelComeWithWhereTheyHappenedAndWhatWasHeld) {
    struct Click {
        const char* what;
        unsigned button;
        std::vector<unsigned long> held;
        MouseButton expected;
        unsigned heldState;
        unsigned buttonState;  // its own bit in the release's state; 0 for the wheel, which has no release
    };
    const Click clicks[] = {
        {"left", 1, {}, MouseButton::Left, 0, kLeftButtonDown},
        {"middle", 2, {}, MouseButton::Middle, 0, kMiddleButtonDown},
        {"right with Control", 3, {XK_Control_L}, MouseButton::Right, kControlDown, kRightButtonDown},
        {"left with Shift and Alt", 1, {XK_Shift_L, XK_Alt_L}, MouseButton::Left, kShiftDown | kAltDown,
         kLeftButtonDown},
        {"wheel up", 4, {}, MouseButton::WheelUp, 0, 0},
        {"wheel down with Shift", 5, {XK_Shift_L}, MouseButton::WheelDown, kShiftDown, 0},
        {"wheel left", 6, {}, MouseButton::WheelLeft, 0, 0},
        {"wheel right", 7, {}, MouseButton::WheelRight, 0, 0},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        MoveTo(Place::Top, 30, 20);
        for (unsigned long k : c.held) observer.Key(k, true);
        Pump();
        observer.Button(c.button, true);
        observer.Button(c.button, false);
        const auto events = OfKinds(Pump(), {WindowEventKind::ButtonPress, WindowEventKind::ButtonRelease});
        for (auto k = c.held.rbegin(); k != c.held.rend(); ++k) observer.Key(*k, false);
        Pump();

        ASSERT_EQ(events.size(), c.buttonState ? 2u : 1u) << ::testing::PrintToString(events);
        const WindowEvent& press = events[0];
        EXPECT_EQ(press.kind, WindowEventKind::ButtonPress);
        EXPECT_EQ(press.surface, top);
        EXPECT_EQ(press.button, c.expected);
        EXPECT_EQ(press.x, 30);
        EXPECT_EQ(press.y, 20);
        EXPECT_EQ(press.rootX, kTopX + 30);
        EXPECT_EQ(press.rootY, kTopY + 20);
        EXPECT_EQ(press.state, c.heldState) << "what was held before the press";
        if (events.size() < 2) continue;
        EXPECT_EQ(events[1].kind, WindowEventKind::ButtonRelease);
        EXPECT_EQ(events[1].button, c.expected);
        EXPECT_EQ(events[1].state, c.heldState | c.buttonState) << "the button itself was down before its release";
    }
}

TEST_F(PointerEvents, AClickInTheChildIsTheChildsInItsOwnCoordinates) {
    MoveTo(Place::Child, 7, 9);
    Pump();
    observer.Button(1, true);
    observer.Button(1, false);
    const auto events = OfKinds(Pump(), {WindowEventKind::ButtonPress, WindowEventKind::ButtonRelease});
    ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(events);
    for (const WindowEvent& e : events) {
        EXPECT_EQ(e.surface, child);
        EXPECT_EQ(e.x, 7);
        EXPECT_EQ(e.y, 9);
        EXPECT_EQ(e.rootX, kTopX + kChildX + 7);
        EXPECT_EQ(e.rootY, kTopY + kChildY + 9);
    }
}

TEST_F(PointerEvents, MotionsQueuedTogetherComeAsTheLastOneWithTheButtonsHeld) {
    observer.Button(1, true);
    Pump();
    for (int x = 20; x <= 60; x += 10) MoveTo(Place::Top, x, 15);
    const auto motions = OfKinds(Pump(), {WindowEventKind::Motion});
    observer.Button(1, false);
    Pump();
    ASSERT_EQ(motions.size(), 1u) << ::testing::PrintToString(motions);
    EXPECT_EQ(motions[0].surface, top);
    EXPECT_EQ(motions[0].x, 60);
    EXPECT_EQ(motions[0].y, 15);
    EXPECT_EQ(motions[0].rootX, kTopX + 60);
    EXPECT_EQ(motions[0].rootY, kTopY + 15);
    EXPECT_EQ(motions[0].state, static_cast<unsigned>(kLeftButtonDown));

    // A motion between two pumps is delivered on its own.
    MoveTo(Place::Top, 61, 16);
    const auto one = OfKinds(Pump(), {WindowEventKind::Motion});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 61);
    EXPECT_EQ(one[0].state, 0u);
}

// Win32 sees a child's area as not the parent's: going into the child leaves the parent. A window
// the pointer only passes through on its way (the parent, going straight into the child) hears
// nothing.
TEST_F(PointerEvents, CrossingsBetweenAWindowAndItsChildAreLeavesAndEntersOfTheWindowsThemselves) {
    struct Crossing {
        const char* what;
        Place from, to;
        std::vector<std::pair<WindowEventKind, Place>> expected;
    };
    const Crossing crossings[] = {
        {"into the child", Place::Top, Place::Child,
         {{WindowEventKind::Leave, Place::Top}, {WindowEventKind::Enter, Place::Child}}},
        {"from the child back into the parent", Place::Child, Place::Top,
         {{WindowEventKind::Leave, Place::Child}, {WindowEventKind::Enter, Place::Top}}},
        {"off the window", Place::Top, Place::Outside, {{WindowEventKind::Leave, Place::Top}}},
        {"onto the window", Place::Outside, Place::Top, {{WindowEventKind::Enter, Place::Top}}},
        {"from outside straight into the child", Place::Outside, Place::Child,
         {{WindowEventKind::Enter, Place::Child}}},
        {"from the child straight out", Place::Child, Place::Outside, {{WindowEventKind::Leave, Place::Child}}},
    };
    for (const Crossing& c : crossings) {
        SCOPED_TRACE(c.what);
        MoveTo(c.from, 5, 5);
        Pump();
        MoveTo(c.to, 6, 8);
        const auto events = OfKinds(Pump(), {WindowEventKind::Enter, WindowEventKind::Leave});
        ASSERT_EQ(events.size(), c.expected.size()) << ::testing::PrintToString(events);
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].kind, c.expected[i].first) << i;
            EXPECT_EQ(events[i].surface, SurfaceOf(c.expected[i].second)) << i;
        }
        // The pointer's place when it crossed, in the window that hears of it.
        const WindowEvent& last = events.back();
        EXPECT_EQ(last.rootX, (c.to == Place::Outside ? 0 : kTopX + (c.to == Place::Child ? kChildX : 0)) + 6);
        if (last.kind == WindowEventKind::Enter) {
            EXPECT_EQ(last.x, 6);
            EXPECT_EQ(last.y, 8);
        }
    }
}

// The server has every shape's cursor (the cursor font's glyph, or a blank one for Hidden) and
// shows it in the window: none of the requests is refused. A window's cursor cannot be read back.
TEST_F(PointerEvents, EveryCursorShapeIsOneTheServerShows) {
    for (int shape = 0; shape <= static_cast<int>(PointerShape::Hidden); ++shape) {
        SCOPED_TRACE(shape);
        EXPECT_EQ(xobserver::ProductErrorDuring([&] {
                      B().SetSurfaceCursor(child, static_cast<PointerShape>(shape));
                      B().SetSurfaceCursor(top, static_cast<PointerShape>(shape));
                  }),
                  0);
    }
}

TEST_F(PointerEvents, QueryPointerSaysWhereThePointerIsOnTheScreen) {
    observer.MovePointer(321, 234);
    int x = -1, y = -1;
    ASSERT_TRUE(B().QueryPointer(&x, &y));
    EXPECT_EQ(x, 321);
    EXPECT_EQ(y, 234);
}

}  // namespace
