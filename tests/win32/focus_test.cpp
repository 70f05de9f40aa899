// The focus and the active window: the messages and their order as Win32 sends them, what takes
// the focus away, the window system's side of activation, the capture and enabling.
#include "input_scene.hpp"
#include "win32/window_events.hpp"
#include "window_system_spy.hpp"

namespace win32test {
namespace {

using Kind = backends::WindowEventKind;
// Log() keeps only these messages, so the tests can compare whole lists without painting, sizing
// and the like in between. Adding a message here changes what each exact comparison below has to
// expect.
const std::vector<UINT> kFocusMessages = {WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE, WM_CANCELMODE,
                                          WM_CAPTURECHANGED, WM_DESTROY};

// Two top-level windows, a with two children.
struct TwoWindows {
    // Both top-level windows end up visible with nothing active and nothing focused. The tests
    // count on that: the first SetFocus or SetCapture returns nullptr, and the first WM_ACTIVATE
    // names no other window.
    TwoWindows() {
        a = CreateTestWindow(100, 100);
        a1 = CreateTestWindow(10, 10, WS_CHILD | WS_VISIBLE, a);
        a2 = CreateTestWindow(10, 10, WS_CHILD | WS_VISIBLE, a);
        b = CreateTestWindow(100, 100);
        ShowWindow(a, SW_SHOWNA);
        ShowWindow(b, SW_SHOWNA);
        // Clears the activation as well as the focus, because SetFocus(nullptr) alone leaves the
        // active window as it is.
        SetActiveWindow(nullptr);
        SetFocus(nullptr);
    }
    // Logging stops first, so the messages of the teardown are not recorded. Destroying a takes a1
    // and a2 with it, which is why only the top-level windows are named; a test may already have
    // destroyed one of them itself.
    ~TwoWindows() {
        StopLogging();
        DestroyWindow(a);
        DestroyWindow(b);
        TakeAll([](UINT) { return false; });
    }
    // Filters a copy in the order sent and clears nothing: a second call returns the same messages
    // plus whatever came since. Tests call StartLogging again to compare the next step on its own.
    std::vector<LoggedMessage> Log() const {
        std::vector<LoggedMessage> out;
        for (const LoggedMessage& m : MessageLog())
            if (std::find(kFocusMessages.begin(), kFocusMessages.end(), m.message) != kFocusMessages.end()) out.push_back(m);
        return out;
    }
    HWND a, a1, a2, b;
};

// Handles in the form message parameters carry them. The focus messages name the other window in
// wParam, so they use W; WM_ACTIVATE and WM_CAPTURECHANGED name it in lParam, so they use L.
WPARAM W(HWND h) { return reinterpret_cast<WPARAM>(h); }
LPARAM L(HWND h) { return reinterpret_cast<LPARAM>(h); }

TEST(Focus, SetFocusActivatesTheTopLevelAndMovesTheFocusInWin32Order) {
    TwoWindows w;
    StartLogging();
    EXPECT_EQ(SetFocus(w.a1), nullptr);
    // The activation's DefWindowProcA leaves the focus to SetFocus: no detour through a.
    EXPECT_EQ(w.Log(), (std::vector<LoggedMessage>{{w.a, WM_ACTIVATE, WA_ACTIVE, 0}, {w.a1, WM_SETFOCUS, 0, 0}}));
    EXPECT_EQ(GetActiveWindow(), w.a);

    StartLogging();
    EXPECT_EQ(SetFocus(w.a2), w.a1);
    // Both children belong to the active window a, so no WM_ACTIVATE appears. The loser is told
    // first, and each message names the other window.
    EXPECT_EQ(w.Log(), (std::vector<LoggedMessage>{{w.a1, WM_KILLFOCUS, W(w.a2), 0}, {w.a2, WM_SETFOCUS, W(w.a1), 0}}));

    StartLogging();
    EXPECT_EQ(SetFocus(w.a2), w.a2);
    EXPECT_TRUE(w.Log().empty()) << "the focus window again: nothing to tell";

    // Activating b: a is told first, then b, whose DefWindowProcA takes the focus from a2.
    StartLogging();
    EXPECT_EQ(SetActiveWindow(w.b), w.a);
    EXPECT_EQ(w.Log(), (std::vector<LoggedMessage>{{w.a, WM_ACTIVATE, WA_INACTIVE, L(w.b)},
                                                   {w.b, WM_ACTIVATE, WA_ACTIVE, L(w.a)},
                                                   {w.a2, WM_KILLFOCUS, W(w.b), 0},
                                                   {w.b, WM_SETFOCUS, W(w.a2), 0}}));
    EXPECT_EQ(GetFocus(), w.b);

    StartLogging();
    EXPECT_EQ(SetFocus(nullptr), w.b);
    // No window gains the focus, so WM_KILLFOCUS carries 0 and no WM_SETFOCUS follows.
    EXPECT_EQ(w.Log(), (std::vector<LoggedMessage>{{w.b, WM_KILLFOCUS, 0, 0}}));
    EXPECT_EQ(GetActiveWindow(), w.b) << "clearing the focus leaves the activation";
}

TEST(Focus, DisabledAndHiddenWindowsAreRefused) {
    TwoWindows w;
    // Gives the focus a known holder, so that a refused SetFocus can be seen to leave it in place
    // as well as return nullptr.
    SetFocus(w.a1);
    EnableWindow(w.a2, FALSE);
    EXPECT_EQ(SetFocus(w.a2), nullptr);
    EXPECT_EQ(GetFocus(), w.a1);
    // Hidden before it is enabled again, so the next refusal can only come from a2 being hidden.
    ShowWindow(w.a2, SW_HIDE);
    EnableWindow(w.a2, TRUE);
    EXPECT_EQ(SetFocus(w.a2), nullptr);
    EXPECT_EQ(GetFocus(), w.a1);
    EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(0x1234)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// Disabling, hiding or destroying the focus window or one of its ancestors takes the focus away,
// with WM_KILLFOCUS while the window can still be told.
TEST(Focus, TheFocusLeavesAWindowThatIsDisabledHiddenOrDestroyed) {
    TwoWindows w;
    SetFocus(w.a1);
    StartLogging();
    // EnableWindow returns whether the window was disabled before the call, not whether the call
    // succeeded: FALSE here, TRUE for the two calls further down.
    EXPECT_FALSE(EnableWindow(w.a, FALSE)) << "it was enabled";
    // Disabling a takes the focus from its child a1 before a hears WM_ENABLE. No WM_ACTIVATE is in
    // the list, so a stays active although it is disabled.
    EXPECT_EQ(w.Log(), (std::vector<LoggedMessage>{{w.a, WM_CANCELMODE, 0, 0}, {w.a1, WM_KILLFOCUS, 0, 0},
                                                   {w.a, WM_ENABLE, FALSE, 0}}));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(w.a));
    EXPECT_TRUE(IsWindowEnabled(w.a1)) << "the child's own style is untouched";
    StartLogging();
    EXPECT_TRUE(EnableWindow(w.a, FALSE)) << "already disabled: no messages";
    EXPECT_TRUE(w.Log().empty());
    EXPECT_TRUE(EnableWindow(w.a, TRUE));
    // Enabling does not bring the focus back: WM_ENABLE is the only message, and the next step has
    // to set the focus again.
    EXPECT_EQ(w.Log(), (std::vector<LoggedMessage>{{w.a, WM_ENABLE, TRUE, 0}}));

    SetFocus(w.a2);
    ShowWindow(w.a2, SW_HIDE);
    EXPECT_EQ(GetFocus(), nullptr);

    SetFocus(w.a1);
    StartLogging();
    DestroyWindow(w.a1);
    EXPECT_EQ(w.Log(), (std::vector<LoggedMessage>{{w.a1, WM_KILLFOCUS, 0, 0}, {w.a1, WM_DESTROY, 0, 0}}));
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST(Focus, HidingOrDestroyingTheActiveWindowDeactivatesIt) {
    TwoWindows w;
    SetFocus(w.a1);
    StartLogging();
    ShowWindow(w.a, SW_HIDE);
    // The deactivation comes before the loss of focus, and both messages carry 0 for the other
    // window. b is visible but is not activated in a's place.
    EXPECT_EQ(w.Log(), (std::vector<LoggedMessage>{{w.a, WM_ACTIVATE, WA_INACTIVE, 0}, {w.a1, WM_KILLFOCUS, 0, 0}}));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);

    SetActiveWindow(w.b);
    StartLogging();
    DestroyWindow(w.b);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // Guards the indexing below. WM_DESTROY passes the filter too, so the log may be longer than
    // two; only the order of its first two entries is fixed here.
    ASSERT_GE(w.Log().size(), 2u);
    EXPECT_EQ(w.Log()[0], (LoggedMessage{w.b, WM_ACTIVATE, WA_INACTIVE, 0}));
    EXPECT_EQ(w.Log()[1], (LoggedMessage{w.b, WM_KILLFOCUS, 0, 0}));
}

TEST(Focus, ShowingATopLevelWindowActivatesItUnlessTheCommandSaysNot) {
    WindowSystemSpy spy;
    HWND a = CreateTestWindow(10, 10);
    HWND b = CreateTestWindow(10, 10);
    ShowWindow(a, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    ASSERT_EQ(spy.activations.size(), 1u);
    EXPECT_EQ(spy.activations[0], SurfaceOf(a)) << "the window system is asked to give it the keyboard";
    ShowWindow(b, SW_SHOWNA);
    EXPECT_EQ(GetActiveWindow(), a);
    // Hidden again so that SW_SHOWNOACTIVATE really has a window to show; after SW_SHOWNA, b was
    // already visible.
    ShowWindow(b, SW_HIDE);
    ShowWindow(b, SW_SHOWNOACTIVATE);
    EXPECT_EQ(GetActiveWindow(), a);
    ShowWindow(b, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), b) << "SW_SHOW activates a window that is visible already";
    // Created without WS_VISIBLE, so SW_SHOW does change it. The active window must still be the
    // top-level b, not the child.
    HWND child = CreateTestWindow(5, 5, WS_CHILD, b);
    ShowWindow(child, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), b);
    DestroyWindow(a);
    DestroyWindow(b);
}

// A popup window (the styles of menus and hints) opens over the active window and takes clicks
// without becoming active itself, however it is shown: the keyboard stays where it was.
TEST(Focus, APopupWindowIsNeverActivatedByBeingShownOrClicked) {
    WindowSystemSpy spy;
    HWND a = CreateTestWindow(50, 50);
    ShowWindow(a, SW_SHOW);
    ASSERT_EQ(GetActiveWindow(), a);
    // Forgets the request made when a was shown, so the empty check at the end speaks for the
    // popup window alone.
    spy.activations.clear();
    // The popup window is shown in three ways: by WS_VISIBLE at creation, by ShowWindow, and by
    // SWP_SHOWWINDOW. It is hidden between them so that each one is a real change.
    HWND popup = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TestClassName(), "", WS_POPUP | WS_VISIBLE,
                                 10, 10, 30, 30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    ShowWindow(popup, SW_HIDE);
    ShowWindow(popup, SW_SHOW);
    SetWindowPos(popup, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(popup, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    spy.Send(PointerEvent(Kind::ButtonPress, popup, 5, 5));
    const std::vector<MSG> clicks = TakeAll([](UINT m) { return m == WM_LBUTTONDOWN; });
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_TRUE(spy.activations.empty());
    ASSERT_EQ(clicks.size(), 1u) << "the popup window still gets its click";
    EXPECT_EQ(clicks[0].hwnd, popup);
    DestroyWindow(popup);
    DestroyWindow(a);
}

TEST(Focus, TheWindowSystemsFocusEventsActivateAndDeactivateWithoutAskingItBack) {
    WindowSystemSpy spy;
    TwoWindows w;
    spy.activations.clear();
    SetFocus(w.a1);
    // SetFocus also activates a, which may ask the window system for the keyboard. Clearing here
    // leaves only requests caused by the delivered events to be found.
    spy.activations.clear();

    StartLogging();
    win32::DeliverWindowEvent(WindowChange(Kind::FocusIn, w.b));
    EXPECT_EQ(GetActiveWindow(), w.b);
    EXPECT_EQ(GetFocus(), w.b);
    EXPECT_TRUE(spy.activations.empty());
    // The same four messages in the same order as SetActiveWindow gives; only the request to the
    // window system is left out.
    EXPECT_EQ(w.Log(), (std::vector<LoggedMessage>{{w.a, WM_ACTIVATE, WA_INACTIVE, L(w.b)},
                                                   {w.b, WM_ACTIVATE, WA_ACTIVE, L(w.a)},
                                                   {w.a1, WM_KILLFOCUS, W(w.b), 0},
                                                   {w.b, WM_SETFOCUS, W(w.a1), 0}}));

    StartLogging();
    // A FocusOut that arrives for a after b took over must not deactivate b, so the event counts
    // only when its window is the active one.
    win32::DeliverWindowEvent(WindowChange(Kind::FocusOut, w.a));
    EXPECT_TRUE(w.Log().empty()) << "a is not the active window";
    win32::DeliverWindowEvent(WindowChange(Kind::FocusOut, w.b));
    EXPECT_EQ(w.Log(), (std::vector<LoggedMessage>{{w.b, WM_ACTIVATE, WA_INACTIVE, 0}, {w.b, WM_KILLFOCUS, 0, 0}}));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST(Focus, TheCaptureLoserIsToldAndTheCaptureEndsWithItsWindow) {
    TwoWindows w;
    StartLogging();
    EXPECT_EQ(SetCapture(w.a1), nullptr);
    EXPECT_EQ(SetCapture(w.a2), w.a1);
    EXPECT_EQ(GetCapture(), w.a2);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // Only a window that loses the capture is told. a1 learns that a2 took it; a2 gets 0 because
    // ReleaseCapture passes it to nobody. The first SetCapture had no loser and logs nothing.
    EXPECT_EQ(w.Log(), (std::vector<LoggedMessage>{{w.a1, WM_CAPTURECHANGED, 0, L(w.a2)},
                                                   {w.a2, WM_CAPTURECHANGED, 0, 0}}));
    SetCapture(w.a1);
    EnableWindow(w.a1, FALSE);
    EXPECT_EQ(GetCapture(), nullptr) << "DefWindowProcA ends it on WM_CANCELMODE";
    // a2 is still enabled, so it can take the capture, and this time destruction alone has to end
    // it.
    SetCapture(w.a2);
    DestroyWindow(w.a2);
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace win32test
