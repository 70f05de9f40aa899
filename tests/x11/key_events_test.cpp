// The keyboard on the x11 backend's windows, given as real input through XTest: the virtual key,
// the character typed, the modifiers held and repeats, as the pump delivers them.
#include <gtest/gtest.h>

#include <poll.h>

#include <string>
#include <vector>

#include "x11/pumped_events.hpp"
#include "x11/x_observer.hpp"
#include <X11/keysym.h>

namespace {

using namespace vcl;
using namespace vcl::backends;
using pumped::B;
using pumped::OfKinds;
using pumped::Pump;

constexpr int kTopX = 100, kTopY = 100;

// Without a window manager the keyboard goes to the window under the pointer: it rests in a
// 200 x 150 top-level window's child.
class KeyEvents : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_STREQ(Chosen().name, "x11") << "run this program under tools/testx/run-under-xvfb";
        top = B().CreateSurface(nullptr, 200, 150);
        B().PlaceSurface(top, kTopX, kTopY, true);
        child = B().CreateSurface(top, 60, 50);
        B().PlaceSurface(child, 20, 20, true);
        observer.MovePointer(kTopX + 30, kTopY + 30);
        Pump();
    }
    void TearDown() override {
        B().DestroySurface(child);
        B().DestroySurface(top);
        Pump();
    }

    // Presses and releases the key with the others held, and returns the key events of it alone.
    std::vector<WindowEvent> Type(unsigned keycode, const std::vector<unsigned long>& held) {
        for (unsigned long k : held) observer.Key(k, true);
        Pump();
        observer.KeycodeEvent(keycode, true);
        observer.KeycodeEvent(keycode, false);
        auto events = OfKinds(Pump(), {WindowEventKind::KeyPress, WindowEventKind::KeyRelease});
        for (auto k = held.rbegin(); k != held.rend(); ++k) observer.Key(*k, false);
        Pump();
        return events;
    }

    xobserver::Observer observer;
    Surface* top = nullptr;
    Surface* child = nullptr;
};

struct KeyCase {
    const char* what;
    std::vector<unsigned long> held;
    unsigned long keysym;
    unsigned virtualKey;
    char32_t character;
    unsigned state;
    unsigned ownState = 0;  // a modifier's own bit, down before its release
};

// Keys are reported for the top-level window whichever of its windows the server gave them to.
void ExpectPressAndRelease(const std::vector<WindowEvent>& events, const KeyCase& k, Surface* top) {
    ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(events);
    const WindowEvent& press = events[0];
    EXPECT_EQ(press.kind, WindowEventKind::KeyPress);
    EXPECT_EQ(press.surface, top);
    EXPECT_EQ(press.virtualKey, k.virtualKey);
    EXPECT_EQ(static_cast<unsigned>(press.character), static_cast<unsigned>(k.character));
    EXPECT_EQ(press.state, k.state);
    EXPECT_FALSE(press.repeat);
    const WindowEvent& release = events[1];
    EXPECT_EQ(release.kind, WindowEventKind::KeyRelease);
    EXPECT_EQ(release.surface, top);
    EXPECT_EQ(release.virtualKey, k.virtualKey);
    EXPECT_EQ(release.state, k.state | k.ownState);
}

TEST_F(KeyEvents, KeysComeAsTheirVirtualKeysWithWhatTheyTypeAndTheModifiersHeld) {
    const KeyCase keys[] = {
        {"a", {}, XK_a, 'A', U'a', 0},
        {"Shift+a", {XK_Shift_L}, XK_a, 'A', U'A', kShiftDown},
        {"Control+a", {XK_Control_L}, XK_a, 'A', 1, kControlDown},
        {"Alt+a", {XK_Alt_L}, XK_a, 'A', U'a', kAltDown},
        {"Shift+Control+z", {XK_Shift_L, XK_Control_R}, XK_z, 'Z', 26, kShiftDown | kControlDown},
        {"5", {}, XK_5, '5', U'5', 0},
        {"Shift+5", {XK_Shift_R}, XK_5, '5', U'%', kShiftDown},
        {"Return", {}, XK_Return, VK_RETURN, U'\r', 0},
        {"the keypad's Enter", {}, XK_KP_Enter, VK_RETURN, U'\r', 0},
        {"Escape", {}, XK_Escape, VK_ESCAPE, 0x1B, 0},
        {"Tab", {}, XK_Tab, VK_TAB, U'\t', 0},
        {"Shift+Tab", {XK_Shift_L}, XK_Tab, VK_TAB, U'\t', kShiftDown},
        {"BackSpace", {}, XK_BackSpace, VK_BACK, 8, 0},
        {"space", {}, XK_space, VK_SPACE, U' ', 0},
        {"F5", {}, XK_F5, VK_F1 + 4, 0, 0},
        {"F12", {}, XK_F12, VK_F12, 0, 0},
        {"Left", {}, XK_Left, VK_LEFT, 0, 0},
        {"Up", {}, XK_Up, VK_UP, 0, 0},
        {"Right", {}, XK_Right, VK_RIGHT, 0, 0},
        {"Down", {}, XK_Down, VK_DOWN, 0, 0},
        {"Home", {}, XK_Home, VK_HOME, 0, 0},
        {"End", {}, XK_End, VK_END, 0, 0},
        {"Page Up", {}, XK_Prior, VK_PRIOR, 0, 0},
        {"Page Down", {}, XK_Next, VK_NEXT, 0, 0},
        {"Insert", {}, XK_Insert, VK_INSERT, 0, 0},
        {"Delete types nothing", {}, XK_Delete, VK_DELETE, 0, 0},
        {"minus", {}, XK_minus, VK_OEM_MINUS, U'-', 0},
        {"Shift+slash", {XK_Shift_L}, XK_slash, VK_OEM_2, U'?', kShiftDown},
        {"the keypad's minus", {}, XK_KP_Subtract, VK_SUBTRACT, U'-', 0},
        {"the keypad's 1 without Num Lock", {}, XK_KP_End, VK_END, 0, 0},
        {"Shift itself", {}, XK_Shift_L, VK_SHIFT, 0, 0, kShiftDown},
        {"Control itself", {}, XK_Control_R, VK_CONTROL, 0, 0, kControlDown},
        {"Alt itself", {}, XK_Alt_L, VK_MENU, 0, 0, kAltDown},
    };
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.what);
        const unsigned keycode = observer.KeycodeOf(k.keysym);
        ASSERT_NE(keycode, 0u) << "the server's keyboard has no such key";
        ExpectPressAndRelease(Type(keycode, k.held), k, top);
    }
}

TEST_F(KeyEvents, TheKeypadWithNumLockTypesDigits) {
    const unsigned numLock = observer.KeycodeOf(XK_Num_Lock);
    Type(numLock, {});  // on
    const auto events = Type(observer.KeycodeOf(XK_KP_End), {});
    Type(numLock, {});  // off again
    ExpectPressAndRelease(events, {"keypad 1", {}, 0, VK_NUMPAD0 + 1, U'1', 0}, top);
}

// A key of another layout, bound to a free key of the keyboard: the character comes through the
// input method in UTF-8, beyond ASCII and beyond Latin-1.
TEST_F(KeyEvents, KeysOfOtherLayoutsTypeTheirCharacters) {
    struct Typed {
        const char* what;
        unsigned long keysym;
        char32_t character;
    };
    const Typed typed[] = {
        {"e acute", XK_eacute, U'\u00E9'},
        {"the euro sign", XK_EuroSign, U'\u20AC'},
        {"Cyrillic ef", XK_Cyrillic_ef, U'\u0444'},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.what);
        const unsigned keycode = observer.BindSpareKey(t.keysym);
        ASSERT_NE(keycode, 0u) << "no free key on the server's keyboard";
        Pump();  // the new keyboard map
        const auto events = Type(keycode, {});
        observer.UnbindKey(keycode);
        Pump();
        ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(events);
        EXPECT_EQ(static_cast<unsigned>(events[0].character), static_cast<unsigned>(t.character));
        EXPECT_EQ(events[0].virtualKey, 0u) << "no Win32 key has this character on the first layout";
    }
}

// A dead key as the very first key a new window gets: the window's input context must take it
// already, so that the next key types the composed character, once, and the dead key types nothing.
TEST_F(KeyEvents, ADeadKeyAsTheWindowsFirstKeyComposesWithTheNext) {
    const unsigned dead = observer.BindSpareKey(XK_dead_acute);
    ASSERT_NE(dead, 0u) << "no free key on the server's keyboard";
    Pump();  // the new keyboard map
    observer.KeycodeEvent(dead, true);
    observer.KeycodeEvent(dead, false);
    const auto events = Type(observer.KeycodeOf(XK_e), {});
    observer.UnbindKey(dead);
    Pump();
    std::vector<char32_t> typed;
    for (const WindowEvent& e : OfKinds(events, {WindowEventKind::KeyPress}))
        if (e.character) typed.push_back(e.character);
    ASSERT_EQ(typed.size(), 1u) << ::testing::PrintToString(events);
    EXPECT_EQ(static_cast<unsigned>(typed[0]), 0xE9u) << "e acute";
}

// The server repeats a held key by itself; it comes as presses alone, without a release before
// each (which would make every repeat look like a new press). The next press after the release is
// a new one.
TEST_F(KeyEvents, AKeyHeldDownRepeatsAsPressesAloneUntilItsRelease) {
    const unsigned a = observer.KeycodeOf(XK_a);
    observer.KeycodeEvent(a, true);
    std::vector<WindowEvent> events;
    // Wait for the server's repeat, as the loop would: on the descriptor, with no time of our own.
    pollfd fd{B().EventDescriptor(), POLLIN, 0};
    while (OfKinds(events, {WindowEventKind::KeyPress}).size() < 3 && poll(&fd, 1, 5000) == 1) {
        auto more = Pump();
        events.insert(events.end(), more.begin(), more.end());
    }
    observer.KeycodeEvent(a, false);
    auto more = Pump();
    events.insert(events.end(), more.begin(), more.end());
    events = OfKinds(events, {WindowEventKind::KeyPress, WindowEventKind::KeyRelease});
    ASSERT_GE(events.size(), 4u) << "the server never repeated the key: " << ::testing::PrintToString(events);
    EXPECT_FALSE(events.front().repeat);
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, WindowEventKind::KeyPress) << i;
        EXPECT_TRUE(events[i].repeat) << i;
    }
    EXPECT_EQ(events.back().kind, WindowEventKind::KeyRelease);

    const auto again = Type(a, {});
    ASSERT_EQ(again.size(), 2u) << ::testing::PrintToString(again);
    EXPECT_FALSE(again[0].repeat);
}

}  // namespace
