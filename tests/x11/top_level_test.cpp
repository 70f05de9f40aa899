// What a top-level window of the x11 backend tells window managers and other clients (its title,
// its class), and the screen's resolution as the desktop sets it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "x11/pumped_events.hpp"
#include "x11/x_observer.hpp"

namespace {

using namespace vcl::backends;
using pumped::B;
using xobserver::XWindowOf;

class TopLevel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_STREQ(Chosen().name, "x11") << "run this program under tools/testx/run-under-xvfb";
        top = B().CreateSurface(nullptr, 120, 80);
        B().PlaceSurface(top, 10, 10, true);
    }
    void TearDown() override { B().DestroySurface(top); }

    xobserver::Observer observer;
    Surface* top = nullptr;
};

// _NET_WM_NAME holds the UTF-8 itself; WM_NAME what older window managers read: Latin-1 text
// when the title has nothing else, compound text when it has.
TEST_F(TopLevel, TheTitleIsReadTheSameByNewAndOldWindowManagers) {
    struct Title {
        const char* utf8;
        const char* legacyType;
    };
    const Title titles[] = {
        {"OpenGL window", "STRING"},
        {"Gr\u00FC\u00DFe", "STRING"},
        {"Gr\u00FC\u00DFe \u2013 \u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC", "COMPOUND_TEXT"},
        {"", "STRING"},
    };
    for (const Title& t : titles) {
        SCOPED_TRACE(t.utf8);
        B().SetSurfaceTitle(top, t.utf8);
        xobserver::SyncProduct();
        std::string type;
        EXPECT_EQ(observer.Property(XWindowOf(top), "_NET_WM_NAME", &type), t.utf8);
        EXPECT_EQ(type, "UTF8_STRING");
        EXPECT_EQ(observer.Property(XWindowOf(top), "_NET_WM_ICON_NAME"), t.utf8);
        observer.Property(XWindowOf(top), "WM_NAME", &type);
        EXPECT_EQ(type, t.legacyType);
        EXPECT_EQ(observer.WmName(XWindowOf(top)), t.utf8);
    }
}

TEST_F(TopLevel, TheWindowIsOfTheProgramsClass) {
    const std::string wmClass = observer.Property(XWindowOf(top), "WM_CLASS");
    // Two strings, each ended by a zero byte: the instance's name and the class's.
    EXPECT_EQ(wmClass, std::string("test_x11\0Test_x11\0", 18));
}

// The resolution is read when the display opens, so each case runs in a fresh process.
TEST(X11ScreenResolution, FollowsTheDesktopsXftDpiElseTheScreensSize) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    xobserver::Observer observer;
    const int bySize = observer.MillimetreDpiX();
    struct Case {
        const char* resources;  // the root window's RESOURCE_MANAGER; null: none
        int expected;
    };
    const Case cases[] = {
        {"Xft.dpi:\t144\n", 144},
        {"Xft.antialias:\t1\nXft.dpi:\t120.4\n", 120},
        {"Xft.dpi:\tlarge\n", bySize},
        {"Xcursor.size:\t24\n", bySize},
        {nullptr, bySize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resources ? c.resources : "(no resources)");
        if (c.resources)
            observer.SetRootProperty("RESOURCE_MANAGER", c.resources);
        else
            observer.DeleteRootProperty("RESOURCE_MANAGER");
        auto resolutionIs = [](int expected) {
            const ScreenMetrics m = Active().GetScreenMetrics();
            std::exit(m.pixelsPerInchX == expected && m.pixelsPerInchY == expected ? 0 : 1);
        };
        EXPECT_EXIT(resolutionIs(c.expected), ::testing::ExitedWithCode(0), "");
    }
    observer.DeleteRootProperty("RESOURCE_MANAGER");
}

}  // namespace
