// The keyboard as the window system reports it: key messages with their key data, the characters
// behind them, where they go, and GetKeyState.
#include "input_scene.hpp"
#include "win32/window_events.hpp"

#include <utility>
#include <vector>

namespace win32test {
namespace {

using Kind = backends::WindowEventKind;
constexpr unsigned kShift = backends::kShiftDown, kCtrl = backends::kControlDown, kAlt = backends::kAltDown;

constexpr LPARAM kOnce = 1, kAltBit = LPARAM{1} << 29, kWasDown = LPARAM{1} << 30;
constexpr LPARAM kUp = kOnce | kWasDown | static_cast<LPARAM>(0x80000000u);

struct KeyStep {
    Kind kind;
    unsigned vk;
    char32_t character = 0;
    unsigned state = 0;
    bool repeat = false;
};

struct KeyMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const KeyMessage&) const = default;
};

void PrintTo(const KeyMessage& k, std::ostream* os) {
    *os << "{0x" << std::hex << k.message << ", 0x" << k.wParam << ", 0x" << k.lParam << std::dec << "}";
}

struct KeyCase {
    const char* name;
    std::vector<KeyStep> steps;
    std::vector<KeyMessage> expected;
};

const std::vector<KeyCase>& Cases() {
    static const std::vector<KeyCase> cases = {
        {"a letter: WM_KEYDOWN with its character behind it, WM_KEYUP with bits 30 and 31",
         {{Kind::KeyPress, 'A', U'a'}, {Kind::KeyRelease, 'A'}},
         {{WM_KEYDOWN, 'A', kOnce}, {WM_CHAR, 'a', kOnce}, {WM_KEYUP, 'A', kUp}}},
        {"Shift: its own key messages, then the capital",
         {{Kind::KeyPress, VK_SHIFT}, {Kind::KeyPress, 'A', U'A', kShift}, {Kind::KeyRelease, 'A', 0, kShift},
          {Kind::KeyRelease, VK_SHIFT, 0, kShift}},
         {{WM_KEYDOWN, VK_SHIFT, kOnce}, {WM_KEYDOWN, 'A', kOnce}, {WM_CHAR, 'A', kOnce}, {WM_KEYUP, 'A', kUp},
          {WM_KEYUP, VK_SHIFT, kUp}}},
        {"Ctrl+C types the control character",
         {{Kind::KeyPress, VK_CONTROL}, {Kind::KeyPress, 'C', 3, kCtrl}},
         {{WM_KEYDOWN, VK_CONTROL, kOnce}, {WM_KEYDOWN, 'C', kOnce}, {WM_CHAR, 3, kOnce}}},
        {"Alt: system key messages with bit 29, Alt's own press and release among them",
         {{Kind::KeyPress, VK_MENU}, {Kind::KeyPress, 'F', U'f', kAlt}, {Kind::KeyRelease, 'F', 0, kAlt},
          {Kind::KeyRelease, VK_MENU, 0, kAlt}},
         {{WM_SYSKEYDOWN, VK_MENU, kOnce | kAltBit}, {WM_SYSKEYDOWN, 'F', kOnce | kAltBit},
          {WM_SYSCHAR, 'f', kOnce | kAltBit}, {WM_SYSKEYUP, 'F', kUp | kAltBit}, {WM_SYSKEYUP, VK_MENU, kUp | kAltBit}}},
        {"Ctrl+Alt types characters with WM_KEYDOWN and WM_CHAR, as a layout's third level does",
         {{Kind::KeyPress, 'Q', U'@', kCtrl | kAlt}},
         {{WM_KEYDOWN, 'Q', kOnce | kAltBit}, {WM_CHAR, '@', kOnce | kAltBit}}},
        {"a held key repeats with bit 30",
         {{Kind::KeyPress, 'A', U'a'}, {Kind::KeyPress, 'A', U'a', 0, true}},
         {{WM_KEYDOWN, 'A', kOnce}, {WM_CHAR, 'a', kOnce}, {WM_KEYDOWN, 'A', kOnce | kWasDown},
          {WM_CHAR, 'a', kOnce | kWasDown}}},
        {"a key that types nothing has no WM_CHAR", {{Kind::KeyPress, VK_F1}}, {{WM_KEYDOWN, VK_F1, kOnce}}},
        {"a character beyond Latin-1 is posted as its code point",
         {{Kind::KeyPress, 'E', U'\u20AC', kCtrl | kAlt}},
         {{WM_KEYDOWN, 'E', kOnce | kAltBit}, {WM_CHAR, 0x20AC, kOnce | kAltBit}}},
        {"a character an input method composed comes without a key: WM_CHAR alone",
         {{Kind::KeyPress, 0, U'\u00E9'}, {Kind::KeyRelease, 0}}, {{WM_CHAR, 0xE9, kOnce}}},
        {"the left and right keys of a pair report as the pair's key",
         {{Kind::KeyPress, VK_RCONTROL}, {Kind::KeyRelease, VK_RCONTROL, 0, kCtrl}},
         {{WM_KEYDOWN, VK_CONTROL, kOnce}, {WM_KEYUP, VK_CONTROL, kUp}}},
    };
    return cases;
}

TEST(KeyInput, EachCaseGivesItsMessagesToTheFocusWindow) {
    for (const KeyCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        InputScene scene;
        SetFocus(scene.child);
        for (const KeyStep& s : c.steps)
            win32::DeliverWindowEvent(KeyEvent(s.kind, scene.top, s.vk, s.character, s.state, s.repeat));
        std::vector<KeyMessage> got;
        for (const MSG& m : TakeAll(IsKey)) {
            EXPECT_EQ(m.hwnd, scene.child);
            got.push_back({m.message, m.wParam, m.lParam});
        }
        EXPECT_EQ(got, c.expected);
    }
}

// Keys go to the focus window when it is in the event's top-level window, else to that window;
// a disabled one gets none.
TEST(KeyInput, WithoutTheFocusInItsWindowAKeyGoesToTheTopLevelAndADisabledOneGetsNothing) {
    InputScene scene;
    auto press = [&] { win32::DeliverWindowEvent(KeyEvent(Kind::KeyPress, scene.top, 'X', U'x')); };
    SetFocus(nullptr);
    press();
    std::vector<MSG> keys = TakeAll(IsKey);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].hwnd, scene.top);

    HWND other = CreateTestWindow(20, 20, WS_VISIBLE);
    ASSERT_EQ(GetFocus(), other);
    press();
    keys = TakeAll(IsKey);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].hwnd, scene.top) << "the focus is in another top-level window";
    DestroyWindow(other);

    EnableWindow(scene.top, FALSE);
    press();
    EXPECT_TRUE(TakeAll(IsKey).empty());
}

TEST(KeyInput, GetKeyStateFollowsKeysButtonsAndTheModifiersEventsReport) {
    InputScene scene;
    // Each event's messages are retrieved before the state is read: the state is the retrieved
    // messages' (see the next test).
    auto deliver = [](const backends::WindowEvent& e) {
        win32::DeliverWindowEvent(e);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {}
    };
    auto down = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
    auto toggled = [](int vk) { return (GetKeyState(vk) & 1) != 0; };

    deliver(KeyEvent(Kind::KeyPress, scene.top, VK_SHIFT, 0));
    EXPECT_TRUE(down(VK_SHIFT));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0) << "down reads as negative, as in Win32";
    deliver(KeyEvent(Kind::KeyRelease, scene.top, VK_SHIFT, 0, kShift));
    EXPECT_FALSE(down(VK_SHIFT));

    bool before = toggled(VK_CAPITAL);
    deliver(KeyEvent(Kind::KeyPress, scene.top, VK_CAPITAL, 0));
    deliver(KeyEvent(Kind::KeyPress, scene.top, VK_CAPITAL, 0, 0, true));  // a repeat does not toggle
    deliver(KeyEvent(Kind::KeyRelease, scene.top, VK_CAPITAL, 0));
    EXPECT_NE(toggled(VK_CAPITAL), before);
    EXPECT_FALSE(down(VK_CAPITAL));

    // Modifiers and buttons held while something else happened are taken from the event.
    deliver(PointerEvent(Kind::Motion, scene.child, 1, 1, kCtrl | backends::kLeftButtonDown));
    EXPECT_TRUE(down(VK_CONTROL));
    EXPECT_TRUE(down(VK_LBUTTON));
    deliver(PointerEvent(Kind::ButtonPress, scene.child, 1, 1, 0, 0, backends::MouseButton::Right));
    EXPECT_FALSE(down(VK_CONTROL));
    EXPECT_FALSE(down(VK_LBUTTON));
    EXPECT_TRUE(down(VK_RBUTTON));
    deliver(PointerEvent(Kind::ButtonRelease, scene.child, 1, 1, backends::kRightButtonDown, 0,
                         backends::MouseButton::Right));
    EXPECT_FALSE(down(VK_RBUTTON));
}

// A handler sees the modifiers its own message was made with, though the user let go of them long
// since: Shift+A typed, all of it queued before the program looks.
TEST(KeyInput, GetKeyStateIsTheStateOfTheMessagesRetrievedSoFar) {
    InputScene scene;
    SetFocus(scene.child);
    win32::DeliverWindowEvent(KeyEvent(Kind::KeyPress, scene.top, VK_SHIFT, 0));
    win32::DeliverWindowEvent(KeyEvent(Kind::KeyPress, scene.top, 'A', U'A', kShift));
    win32::DeliverWindowEvent(KeyEvent(Kind::KeyRelease, scene.top, 'A', 0, kShift));
    win32::DeliverWindowEvent(KeyEvent(Kind::KeyRelease, scene.top, VK_SHIFT, 0, kShift));
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000) << "nothing retrieved yet";
    MSG m;
    std::vector<std::pair<UINT, bool>> seen;  // each message, with Shift as GetKeyState had it then
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        seen.push_back({m.message, (GetKeyState(VK_SHIFT) & 0x8000) != 0});
        TranslateMessage(&m);
    }
    const std::vector<std::pair<UINT, bool>> expected = {
        {WM_KEYDOWN, true}, {WM_KEYDOWN, true}, {WM_CHAR, true}, {WM_KEYUP, true}, {WM_KEYUP, false}};
    EXPECT_EQ(seen, expected);
}

// Keys go to the window that has the focus when they are retrieved, not when they were typed: a
// focus change that was queued before them (a click handled first) is already made.
TEST(KeyInput, KeysFindTheFocusWhenTheyAreRetrieved) {
    InputScene scene;
    SetFocus(scene.top);
    win32::DeliverWindowEvent(KeyEvent(Kind::KeyPress, scene.top, 'B', U'b'));
    win32::DeliverWindowEvent(KeyEvent(Kind::KeyRelease, scene.top, 'B', 0));
    SetFocus(scene.child);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, scene.child);
    EnableWindow(scene.child, FALSE);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(m.hwnd, scene.top) << "the focus left the disabled window: its top-level gets the key up";
}

// The character of a key down is posted by TranslateMessage, once, as the next message, for the
// window the key went to; a key down the program does not translate (a dialog key) types nothing.
TEST(KeyInput, TranslateMessagePostsTheCharacterOnceAndAnUntranslatedKeyTypesNothing) {
    InputScene scene;
    SetFocus(scene.child);
    win32::DeliverWindowEvent(KeyEvent(Kind::KeyPress, scene.top, 'A', U'a'));
    win32::DeliverWindowEvent(KeyEvent(Kind::KeyRelease, scene.top, 'A', 0));
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
    const MSG down = m;
    EXPECT_TRUE(TranslateMessage(&m));
    EXPECT_TRUE(TranslateMessage(&down)) << "a key message, translated already: nothing more is posted";
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_CHAR)) << "before the key up";
    EXPECT_EQ(m.wParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(m.hwnd, scene.child);
    EXPECT_FALSE(TranslateMessage(&m));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYUP));
    EXPECT_TRUE(TakeAll(IsKey).empty());

    win32::DeliverWindowEvent(KeyEvent(Kind::KeyPress, scene.top, VK_TAB, U'\t'));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_TRUE(TakeAll(IsKey).empty()) << "the Tab was not translated: no WM_CHAR";
}

}  // namespace
}  // namespace win32test
