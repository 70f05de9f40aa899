// What other clients do to the x11 backend's windows, and what the pump makes of it: exposures,
// moves and sizes, iconifying, the close button, the keyboard focus. Another client of the test's
// server (the observer) plays the window manager and the other programs on the screen.
#include <gtest/gtest.h>

#include <poll.h>

#include <vector>

#include "x11/pumped_events.hpp"
#include "x11/x_observer.hpp"

namespace {

using namespace vcl::backends;
using pumped::B;
using pumped::OfKinds;
using pumped::Pump;
using xobserver::XWindowOf;

constexpr int kTopX = 100, kTopY = 100, kTopW = 200, kTopH = 150;

// A 200 x 150 top-level window at (100, 100), with a 60 x 50 child at (120, 70) of it; the pointer
// rests off both.
class WindowEvents : public ::testing::Test {
protected:
    // The closing Pump throws away what creating, placing and showing the windows brought, so each
    // test counts only the events it causes itself.
    void SetUp() override {
        ASSERT_STREQ(Chosen().name, "x11") << "run this program under tools/testx/run-under-xvfb";
        top = B().CreateSurface(nullptr, kTopW, kTopH);
        B().PlaceSurface(top, kTopX, kTopY, true);
        child = B().CreateSurface(top, 60, 50);
        B().PlaceSurface(child, 120, 70, true);
        ASSERT_NE(child, nullptr);
        observer.MovePointer(5, 5);
        Pump();
    }
    void TearDown() override {
        B().DestroySurface(child);
        B().DestroySurface(top);
        // The focus belongs to the server and not to the windows destroyed above, so it is reset
        // here before the next test.
        observer.SetFocus(0);
        Pump();
    }

    xobserver::Observer observer;
    Surface* top = nullptr;
    Surface* child = nullptr;
};

// The exposed area is expected in the window's own coordinates: the cover stands at (110, 110) of
// the screen and the window at (100, 100), which gives (10, 10).
TEST_F(WindowEvents, AWindowUncoveredByAnotherClientsWindowIsToldWhatToDrawAgain) {
    // Covers 30 x 20 at (10, 10) of the top-level window, away from the child.
    const auto cover = observer.MakeWindow(kTopX + 10, kTopY + 10, 30, 20);
    observer.Map(cover);
    // Drops whatever covering the window brought, so that the exposures counted below come from
    // the uncovering alone.
    Pump();
    observer.Unmap(cover);
    const auto exposes = OfKinds(Pump(), {WindowEventKind::Expose});
    // Done before the assertions, since a failing ASSERT leaves the test at once and would skip
    // it.
    observer.DestroyWindow(cover);
    ASSERT_EQ(exposes.size(), 1u) << ::testing::PrintToString(exposes);
    EXPECT_EQ(exposes[0].surface, top);
    EXPECT_EQ(exposes[0].x, 10);
    EXPECT_EQ(exposes[0].y, 10);
    EXPECT_EQ(exposes[0].width, 30);
    EXPECT_EQ(exposes[0].height, 20);
}

TEST_F(WindowEvents, AChildUncoveredIsTheOneTold) {
    // On the screen this is (225, 175), and the child's corner is at (220, 170), hence the
    // expected (5, 5). The 20 x 10 cover lies wholly within the 60 x 50 child, so the parent has
    // nothing to draw again and one exposure is all there is.
    const auto cover = observer.MakeWindow(kTopX + 120 + 5, kTopY + 70 + 5, 20, 10);
    observer.Map(cover);
    Pump();
    observer.Unmap(cover);
    const auto exposes = OfKinds(Pump(), {WindowEventKind::Expose});
    observer.DestroyWindow(cover);
    ASSERT_EQ(exposes.size(), 1u) << ::testing::PrintToString(exposes);
    EXPECT_EQ(exposes[0].surface, child);
    EXPECT_EQ(exposes[0].x, 5);
    EXPECT_EQ(exposes[0].y, 5);
    EXPECT_EQ(exposes[0].width, 20);
    EXPECT_EQ(exposes[0].height, 10);
}

// A change counts as coming from outside when the observer made it; what the test asks of the
// backend itself must yield no Configure. The steps build on each other, each starting from the
// place and size the one before has left.
TEST_F(WindowEvents, MovesAndSizesFromOutsideAreReportedAndOurOwnAreNot) {
    observer.MoveResize(XWindowOf(top), 300, 250, 220, 160);
    auto configures = OfKinds(Pump(), {WindowEventKind::Configure});
    ASSERT_EQ(configures.size(), 1u) << ::testing::PrintToString(configures);
    EXPECT_EQ(configures[0].surface, top);
    EXPECT_EQ(configures[0].x, 300);
    EXPECT_EQ(configures[0].y, 250);
    EXPECT_EQ(configures[0].width, 220);
    EXPECT_EQ(configures[0].height, 160);

    // The Win32 window insisting on its own place and size puts the window back there.
    B().ResizeSurface(top, kTopW, kTopH);
    B().PlaceSurface(top, kTopX, kTopY, true);
    EXPECT_EQ(OfKinds(Pump(), {WindowEventKind::Configure}).size(), 0u);
    EXPECT_EQ(observer.PlacementOf(XWindowOf(top)),
              (xobserver::Placement{observer.Root(), kTopX, kTopY, kTopW, kTopH, true}));

    // Our own, several before one pump (the notifications of the first ones come back while the
    // window is already elsewhere), and the Win32 window following the move that was reported.
    B().PlaceSurface(top, 300, 250, true);
    B().ResizeSurface(top, 220, 160);
    B().PlaceSurface(top, 40, 50, true);
    B().ResizeSurface(top, 180, 120);
    B().ResizeSurface(top, 190, 130);
    B().PlaceSurface(top, 60, 70, true);
    EXPECT_EQ(OfKinds(Pump(), {WindowEventKind::Configure}).size(), 0u);
    // The last call of each sort decides: the place is that of the final PlaceSurface, (60, 70),
    // and the size that of the final ResizeSurface, 190 x 130.
    EXPECT_EQ(observer.PlacementOf(XWindowOf(top)), (xobserver::Placement{observer.Root(), 60, 70, 190, 130, true}));

    // Only moved, from outside again.
    observer.MoveResize(XWindowOf(top), 61, 72, 190, 130);
    // The size is the one left above, so only the place differs, by (1, 2); the report still
    // carries the full size.
    configures = OfKinds(Pump(), {WindowEventKind::Configure});
    ASSERT_EQ(configures.size(), 1u) << ::testing::PrintToString(configures);
    EXPECT_EQ(configures[0].x, 61);
    EXPECT_EQ(configures[0].y, 72);
    EXPECT_EQ(configures[0].width, 190);

    // A child's moves are nobody else's business.
    B().PlaceSurface(child, 3, 4, true);
    EXPECT_EQ(OfKinds(Pump(), {WindowEventKind::Configure}).size(), 0u);
}

// The observer unmapping and mapping the window stands for a window manager iconifying and
// restoring it. The same changes made through PlaceSurface, whose last argument shows or hides the
// window, must stay silent.
TEST_F(WindowEvents, IconifyingAndRestoringFromOutsideAreReportedAndOurOwnHidingIsNot) {
    observer.Unmap(XWindowOf(top));
    auto events = OfKinds(Pump(), {WindowEventKind::Mapped, WindowEventKind::Unmapped});
    ASSERT_EQ(events.size(), 1u) << ::testing::PrintToString(events);
    EXPECT_EQ(events[0].kind, WindowEventKind::Unmapped);
    EXPECT_EQ(events[0].surface, top);

    observer.Map(XWindowOf(top));
    events = OfKinds(Pump(), {WindowEventKind::Mapped, WindowEventKind::Unmapped});
    ASSERT_EQ(events.size(), 1u) << ::testing::PrintToString(events);
    EXPECT_EQ(events[0].kind, WindowEventKind::Mapped);

    B().PlaceSurface(top, kTopX, kTopY, false);
    B().PlaceSurface(top, kTopX, kTopY, true);
    // Ends hidden, after hiding, showing and hiding again before a single pump, so several
    // notifications are on their way at once and none may be taken for an outside change.
    B().PlaceSurface(top, kTopX, kTopY, false);
    EXPECT_EQ(OfKinds(Pump(), {WindowEventKind::Mapped, WindowEventKind::Unmapped}).size(), 0u);
    EXPECT_FALSE(observer.PlacementOf(XWindowOf(top)).viewable);
}

TEST_F(WindowEvents, TheWindowManagersCloseButtonIsACloseRequest) {
    // By listing WM_DELETE_WINDOW a window asks to be sent a message when it should close, which
    // is what the observer sends next.
    EXPECT_EQ(observer.AtomNames(XWindowOf(top), "WM_PROTOCOLS"), std::vector<std::string>{"WM_DELETE_WINDOW"});
    observer.SendDeleteWindow(XWindowOf(top));
    // Not filtered by kind: the request has to be the only event of the whole pump.
    const auto events = Pump();
    ASSERT_EQ(events.size(), 1u) << ::testing::PrintToString(events);
    EXPECT_EQ(events[0].kind, WindowEventKind::CloseRequest);
    EXPECT_EQ(events[0].surface, top);
}

TEST_F(WindowEvents, ActivationGivesTheKeyboardAndAnotherWindowTakingItIsAFocusOut) {
    Surface* second = B().CreateSurface(nullptr, 50, 50);
    B().PlaceSurface(second, 400, 400, true);
    // Clears the events of showing the second window, which stands clear of the first: that one
    // ends at (300, 250) and this one starts at (400, 400).
    Pump();

    B().ActivateSurface(top);
    auto events = OfKinds(Pump(), {WindowEventKind::FocusIn, WindowEventKind::FocusOut});
    ASSERT_EQ(events.size(), 1u) << ::testing::PrintToString(events);
    EXPECT_EQ(events[0].kind, WindowEventKind::FocusIn);
    EXPECT_EQ(events[0].surface, top);
    EXPECT_EQ(observer.Focus(), XWindowOf(top));

    B().ActivateSurface(second);
    // Both windows belong to the product, so one change of focus gives two events, and the loss
    // has to come before the gain.
    events = OfKinds(Pump(), {WindowEventKind::FocusIn, WindowEventKind::FocusOut});
    ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(events);
    EXPECT_EQ(events[0].kind, WindowEventKind::FocusOut);
    EXPECT_EQ(events[0].surface, top);
    EXPECT_EQ(events[1].kind, WindowEventKind::FocusIn);
    EXPECT_EQ(events[1].surface, second);

    // Another program takes it.
    const auto other = observer.MakeWindow(500, 10, 40, 40);
    observer.Map(other);
    observer.SetFocus(other);
    events = OfKinds(Pump(), {WindowEventKind::FocusIn, WindowEventKind::FocusOut});
    // Only the loss is reported, because the window gaining the keyboard belongs to the observer
    // and not to the backend.
    ASSERT_EQ(events.size(), 1u) << ::testing::PrintToString(events);
    EXPECT_EQ(events[0].kind, WindowEventKind::FocusOut);
    EXPECT_EQ(events[0].surface, second);

    // The keyboard following the pointer (no window manager's focus) is no activation.
    observer.SetFocus(0);
    // This point is inside the top-level window, so the keyboard now reaches it merely because the
    // pointer is there.
    observer.MovePointer(kTopX + 5, kTopY + 5);
    EXPECT_EQ(OfKinds(Pump(), {WindowEventKind::FocusIn, WindowEventKind::FocusOut}).size(), 0u);

    // A window that is not shown cannot take the keyboard.
    B().PlaceSurface(top, kTopX, kTopY, false);
    B().ActivateSurface(top);
    EXPECT_EQ(OfKinds(Pump(), {WindowEventKind::FocusIn, WindowEventKind::FocusOut}).size(), 0u);
    observer.DestroyWindow(other);
    B().DestroySurface(second);
}

// The observer plays a window manager twice, first a running one and then one that has gone. Only
// the first may be sent a request to activate the window; for the second the observer must find
// that none was made.
TEST_F(WindowEvents, AWindowManagerThatActivatesWindowsIsAskedToButOneThatHasGoneIsNot) {
    observer.PretendWindowManager();
    B().ActivateSurface(top);
    // The request has to have reached the server before the observer looks for it; no events are
    // wanted here, so a sync does in place of Pump.
    xobserver::SyncProduct();
    EXPECT_EQ(observer.ActivationAsked(), XWindowOf(top));
    observer.StopPretending();

    observer.PretendWindowManager(/*gone=*/true);
    B().ActivateSurface(top);
    xobserver::SyncProduct();
    EXPECT_EQ(observer.ActivationAsked(), 0u);
    observer.StopPretending();
}

// A program can wait on this descriptor together with others and pump only when it turns readable,
// so it must be quiet while nothing is pending and wake up for an event.
TEST_F(WindowEvents, TheDescriptorBecomesReadableWhenAnEventArrives) {
    const int fd = B().EventDescriptor();
    ASSERT_GE(fd, 0);
    pollfd wait{fd, POLLIN, 0};
    // A timeout of 0 only looks and does not wait. The fixture's Pump has already taken what came
    // before.
    ASSERT_EQ(poll(&wait, 1, 0), 0) << "nothing has come yet";
    observer.SendDeleteWindow(XWindowOf(top));
    // Waits up to 5000 ms for the event itself, without a sync first: syncing could read the event
    // in from the connection, and the descriptor would then stay quiet.
    ASSERT_EQ(poll(&wait, 1, 5000), 1);
    std::vector<WindowEvent> events;
    // The callback receives the event and nothing else, and its lambda captures nothing, so it
    // reaches the local vector through a static pointer, set just before the pump runs.
    static std::vector<WindowEvent>* collected;
    collected = &events;
    ASSERT_TRUE(B().PumpEvents([](const WindowEvent& e) { collected->push_back(e); }));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, WindowEventKind::CloseRequest);
}

}  // namespace
