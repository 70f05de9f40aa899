// Popup surfaces on an X server: windows the window manager leaves alone (menus, hints), standing
// on the root where the program puts them, over the others, and hearing the pointer like any
// window; the keyboard stays where it was.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "x11/pumped_events.hpp"
#include "x11/x_observer.hpp"

namespace {

using namespace vcl::backends;
using pumped::B;
using pumped::OfKinds;
using pumped::Pump;
using xobserver::XWindowOf;

class PopupSurface : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_STREQ(Chosen().name, "x11") << "run this program under tools/testx/run-under-xvfb";
        top = B().CreateSurface(nullptr, 200, 150);
        B().PlaceSurface(top, 20, 20, true);
        B().ActivateSurface(top);
        popup = B().CreatePopupSurface(90, 60);
        ASSERT_NE(popup, nullptr);
        B().PlaceSurface(popup, 70, 50, true);
        xobserver::SyncProduct();
        Pump();
    }
    void TearDown() override {
        B().DestroySurface(popup);
        B().DestroySurface(top);
        Pump();
    }

    xobserver::Observer observer;
    Surface* top = nullptr;
    Surface* popup = nullptr;
};

TEST_F(PopupSurface, StandsOnTheRootOutsideTheWindowManagerAndKeepsWhatItCovers) {
    const auto w = XWindowOf(popup);
    EXPECT_TRUE(observer.OverrideRedirect(w));
    EXPECT_TRUE(observer.SaveUnder(w));
    EXPECT_FALSE(observer.OverrideRedirect(XWindowOf(top))) << "an ordinary top-level window stays managed";
    EXPECT_EQ(observer.PlacementOf(w), (xobserver::Placement{observer.Root(), 70, 50, 90, 60, true}));
    // Nothing for a window manager: no protocols, no class.
    EXPECT_EQ(observer.Property(w, "WM_PROTOCOLS"), "");
    EXPECT_EQ(observer.Property(w, "WM_CLASS"), "");
}

TEST_F(PopupSurface, HearsThePointerOverTheWindowItCoversWhileTheKeyboardStaysThere) {
    const auto focusBefore = observer.Focus();
    observer.MovePointer(70 + 10, 50 + 12);  // over both; the popup is above
    observer.Button(1, true);
    observer.Button(1, false);
    observer.Key(XK_Down, true);
    observer.Key(XK_Down, false);
    const auto events = OfKinds(Pump(), {WindowEventKind::ButtonPress, WindowEventKind::KeyPress});
    ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(events);
    EXPECT_EQ(events[0].surface, popup);
    EXPECT_EQ(events[0].x, 10);
    EXPECT_EQ(events[0].y, 12);
    EXPECT_EQ(events[1].surface, top) << "keys go to the window that had the keyboard";
    EXPECT_EQ(observer.Focus(), focusBefore);
}

}  // namespace
