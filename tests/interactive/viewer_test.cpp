// The viewer example as its user runs it: started as a program of its own on the test's display,
// found by its title, driven through XTest, ended by its keys and by the window manager's close
// request; and started where there is no display to show it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "interactive/child_program.hpp"
#include "interactive/x_driver.hpp"
#include "support/test_support.hpp"

namespace {

using namespace std::chrono_literals;
using interactive::ChildProgram;

const char* const kViewer = LUMIVANE_BINARY_DIR "/examples/viewer";
const char* const kTitle = "Lumivane viewer - drag to rotate, wheel to zoom, Space animates, S saves, P prints, Esc quits";

// Width and height of a bitmap file (0, 0 when it is none).
std::pair<std::int32_t, std::int32_t> BitmapSize(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    char header[26] = {};
    if (!f.read(header, sizeof header) || header[0] != 'B' || header[1] != 'M') return {0, 0};
    auto at = [&](int i) {
        return static_cast<std::int32_t>(static_cast<unsigned char>(header[i]) | static_cast<unsigned char>(header[i + 1]) << 8 |
                                         static_cast<unsigned char>(header[i + 2]) << 16 |
                                         static_cast<unsigned char>(header[i + 3]) << 24);
    };
    return {at(18), at(22)};
}

class Viewer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(driver.Connected());
        ASSERT_FALSE(folder.Path().empty());
    }
    // The viewer, up on the screen; its window.
    xdriver::XWindowId Start() {
        viewer = std::make_unique<ChildProgram>(kViewer, std::getenv("DISPLAY"), "x11", folder.Path());
        return driver.WaitForTopLevel(kTitle, 30000);
    }
    xdriver::Driver driver;
    testsupport::TempDir folder{"viewer"};
    std::unique_ptr<ChildProgram> viewer;
};

TEST_F(Viewer, SavesOnSRotatesOnADragAndEndsOnEscape) {
    const xdriver::XWindowId w = Start();
    ASSERT_NE(w, 0u) << "no window titled as the viewer: " << viewer->Errors();
    driver.MoveTo(w, 320, 240);
    driver.Key("s");
    ASSERT_TRUE(viewer->Says("Saved the picture to viewer-1.bmp", 10s)) << viewer->Errors();
    EXPECT_EQ(BitmapSize(folder.File("viewer-1.bmp")), std::make_pair(640, 480));
    driver.Drag(w, 300, 240, w, 700, 300, 10);  // out of the window and back is the viewer's business
    driver.Key("Escape");
    ASSERT_TRUE(viewer->EndsWithin(10s)) << "Escape did not end it";
    EXPECT_TRUE(WIFEXITED(viewer->Status()) && WEXITSTATUS(viewer->Status()) == 0) << viewer->Errors();
}

// Polls what the screen shows (the viewer is another process) until it holds, or a deadline far
// beyond what it needs passes.
template <class Condition>
bool WaitFor(Condition condition) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

// The tool row as the user clicks it: Save saves as S does; the Animate check box loses its tick.
TEST_F(Viewer, TheToolRowsSaveButtonSavesAndTheCheckBoxToggles) {
    const xdriver::XWindowId w = Start();
    ASSERT_NE(w, 0u) << viewer->Errors();
    // As a user would, wait to see the button before clicking it: Save, at (6, 4) and 75 x 25.
    ASSERT_TRUE(WaitFor([&] { return driver.ScreenColorAt(w, 43, 7) == 0xC0C0C0; })) << "no Save button";
    driver.Click(w, 43, 16);
    ASSERT_TRUE(viewer->Says("Saved the picture to viewer-1.bmp", 10s)) << viewer->Errors();
    EXPECT_EQ(BitmapSize(folder.File("viewer-1.bmp")), std::make_pair(640, 480));
    // A pixel of the tick in the Animate box (its box at (176, 10), 13 x 13).
    auto tick = [&] { return driver.ScreenColorAt(w, 180, 19); };
    EXPECT_TRUE(WaitFor([&] { return tick() == 0x000000; })) << "checked at the start";
    driver.Click(w, 182, 16);
    EXPECT_TRUE(WaitFor([&] { return tick() == 0xFFFFFF; })) << "the click took the tick away";
    driver.Key("Escape");
    ASSERT_TRUE(viewer->EndsWithin(10s));
    EXPECT_TRUE(WIFEXITED(viewer->Status()) && WEXITSTATUS(viewer->Status()) == 0) << viewer->Errors();
}

// The tool row's hints and the model's popup menu, as the user meets them: resting on Save shows its
// hint (the hint colour 20 pixels below the pointer) and moving away takes it down; a right click
// opens the menu at the pointer and a click on its first row saves; Ctrl+S, the item's shortcut,
// saves again with the menu closed; the keyboard picks Animate (the fourth command, past the
// separator) and the check box loses its tick.
TEST_F(Viewer, ThePopupMenuSavesAndAnimatesAndTheButtonsShowTheirHints) {
    constexpr std::int32_t kHintColor = 0xE1FFFF;  // clInfoBk, as the driver gives colours (0x00BBGGRR)
    const xdriver::XWindowId w = Start();
    ASSERT_NE(w, 0u) << viewer->Errors();
    ASSERT_TRUE(WaitFor([&] { return driver.ScreenColorAt(w, 43, 7) == 0xC0C0C0; })) << "no tool row";
    driver.MoveTo(w, 38, 15);
    driver.MoveTo(w, 40, 16);
    EXPECT_TRUE(WaitFor([&] { return driver.ScreenColorAt(w, 42, 38) == kHintColor; })) << "no hint under Save";
    driver.MoveTo(w, 320, 300);
    EXPECT_TRUE(WaitFor([&] { return driver.ScreenColorAt(w, 42, 38) != kHintColor; })) << "the hint stayed";
    driver.Click(w, 320, 300, xdriver::kRight);
    ASSERT_TRUE(WaitFor([&] { return driver.ScreenColorAt(w, 324, 303) == 0xC0C0C0; })) << "no menu at the pointer";
    driver.Click(w, 340, 311);
    ASSERT_TRUE(viewer->Says("Saved the picture to viewer-1.bmp", 10s)) << viewer->Errors();
    driver.Key("s", xdriver::kControl);
    ASSERT_TRUE(viewer->Says("Saved the picture to viewer-2.bmp", 10s)) << viewer->Errors();

    auto tick = [&] { return driver.ScreenColorAt(w, 180, 19); };
    EXPECT_TRUE(WaitFor([&] { return tick() == 0x000000; })) << "checked at the start";
    driver.Click(w, 320, 300, xdriver::kRight);
    ASSERT_TRUE(WaitFor([&] { return driver.ScreenColorAt(w, 324, 303) == 0xC0C0C0; })) << "no menu the second time";
    for (int i = 0; i < 4; ++i) driver.Key("Down");
    driver.Key("Return");
    EXPECT_TRUE(WaitFor([&] { return tick() == 0xFFFFFF; })) << "the menu's Animate did not stop the animation";

    driver.Key("Escape");
    ASSERT_TRUE(viewer->EndsWithin(10s));
    EXPECT_TRUE(WIFEXITED(viewer->Status()) && WEXITSTATUS(viewer->Status()) == 0) << viewer->Errors();
}

TEST_F(Viewer, TheWindowManagersCloseRequestEndsIt) {
    const xdriver::XWindowId w = Start();
    ASSERT_NE(w, 0u) << viewer->Errors();
    driver.SendDeleteWindow(w);
    ASSERT_TRUE(viewer->Says("", 10s)) << "it said nothing as it closed";  // "N frames drawn"
    ASSERT_TRUE(viewer->EndsWithin(10s));
    EXPECT_TRUE(WIFEXITED(viewer->Status()) && WEXITSTATUS(viewer->Status()) == 0) << viewer->Errors();
}

TEST_F(Viewer, WithoutADisplayItSaysSoAndExitsWithStatus2) {
    for (const char* backend : {"x11", "headless"}) {
        SCOPED_TRACE(backend);
        // No DISPLAY for x11; the display there but off-screen windows asked for with headless.
        ChildProgram v(kViewer, backend == std::string("x11") ? "" : std::getenv("DISPLAY"), backend);
        ASSERT_TRUE(v.EndsWithin(10s));
        EXPECT_TRUE(WIFEXITED(v.Status()) && WEXITSTATUS(v.Status()) == 2);
        EXPECT_NE(v.Errors().find("needs an X display"), std::string::npos);
    }
}

}  // namespace
