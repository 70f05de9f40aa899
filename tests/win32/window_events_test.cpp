// What the window system says about the window itself (exposures, sizes, iconifying, closing),
// titles and cursors on the way back, and the pump that brings events in.
#include <thread>

#include "input_scene.hpp"
#include "win32/window_events.hpp"
#include "window_system_spy.hpp"

namespace win32test {
namespace {

using Kind = backends::WindowEventKind;

// Hands the event to the translation directly, on the calling thread, without the pump. Tests of
// the pump use the spy's Send instead.
void Deliver(const backends::WindowEvent& e) { win32::DeliverWindowEvent(e); }

TEST(WindowEvents, ManyExposuresGiveOneWmPaintForTheirBoundingRectangle) {
    HWND hwnd = CreateTestWindow(100, 80, WS_VISIBLE);
    TakeAll([](UINT) { return false; });
    Deliver(WindowChange(Kind::Expose, hwnd, 10, 10, 5, 5));
    Deliver(WindowChange(Kind::Expose, hwnd, 40, 20, 10, 30));
    Deliver(WindowChange(Kind::Expose, hwnd, 90, 70, 50, 50));  // clipped to the window
    int paints = 0;
    RECT painted{};
    MSG m;
    // The loop ends because BeginPaint validates the window; a WM_PAINT left invalid would be
    // returned again and again.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message != WM_PAINT) continue;
        ++paints;
        PAINTSTRUCT ps;
        BeginPaint(m.hwnd, &ps);
        painted = ps.rcPaint;
        EXPECT_TRUE(ps.fErase) << "exposed parts are to be erased";
        EndPaint(m.hwnd, &ps);
    }
    // The areas are (10, 10)-(15, 15), (40, 20)-(50, 50) and (90, 70)-(140, 120), the last cut to
    // (100, 80). Their bounding rectangle is (10, 10)-(100, 80), including parts that were never
    // exposed.
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(painted.left, 10);
    EXPECT_EQ(painted.top, 10);
    EXPECT_EQ(painted.right, 100);
    EXPECT_EQ(painted.bottom, 80);
    DestroyWindow(hwnd);
}

TEST(WindowEvents, AConfigureThatSizesTheWindowGivesWmSizeAndARepaintAndAMoveOnlyWmMove) {
    WindowSystemSpy spy;
    HWND hwnd = CreateTestWindow(100, 80, WS_VISIBLE);
    TakeAll([](UINT) { return false; });
    StartLogging();
    Deliver(WindowChange(Kind::Configure, hwnd, 0, 0, 100, 80));
    EXPECT_TRUE(MessageLog().empty()) << "nothing changed";

    Deliver(WindowChange(Kind::Configure, hwnd, 0, 0, 160, 90));
    EXPECT_EQ(LoggedIds({WM_SIZE, WM_MOVE}), (std::vector<UINT>{WM_SIZE}));
    // MAKELPARAM puts the width in the low word and the height in the high one. back() also
    // requires WM_SIZE to be the last message logged.
    EXPECT_EQ(MessageLog().back().lParam, MAKELPARAM(160, 90));
    EXPECT_EQ(spy.resizes, 1) << "the surface follows the window system's window";
    RECT r;
    GetClientRect(hwnd, &r);
    EXPECT_EQ(r.right, 160);
    EXPECT_EQ(r.bottom, 90);
    GetUpdateRect(hwnd, &r, FALSE);
    EXPECT_EQ(r.right, 160) << "all of it is invalid";

    // Clears what the resize invalidated, so that the check after the move sees what the move
    // alone does. StartLogging likewise empties the log.
    ValidateRect(hwnd, nullptr);
    StartLogging();
    Deliver(WindowChange(Kind::Configure, hwnd, 30, 40, 160, 90));
    EXPECT_EQ(LoggedIds({WM_SIZE, WM_MOVE}), (std::vector<UINT>{WM_MOVE}));
    EXPECT_EQ(MessageLog().back().lParam, MAKELPARAM(30, 40));
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE)) << "a move alone leaves the contents valid";
    EXPECT_EQ(spy.resizes, 1);
    DestroyWindow(hwnd);
}

TEST(WindowEvents, AnIconifiedWindowStaysVisibleButGetsNoPaintUntilItIsMappedAgain) {
    HWND hwnd = CreateTestWindow(50, 40, WS_VISIBLE);
    TakeAll([](UINT) { return false; });
    StartLogging();
    Deliver(WindowChange(Kind::Unmapped, hwnd));
    EXPECT_EQ(MessageLog(), (std::vector<LoggedMessage>{{hwnd, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(50, 40)}}));
    EXPECT_TRUE(IsWindowVisible(hwnd)) << "WS_VISIBLE stays, as for a minimised window";
    // An invalid area alone gives no WM_PAINT while the window is iconified; the same peek
    // succeeds after Mapped.
    InvalidateRect(hwnd, nullptr, FALSE);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));

    StartLogging();
    Deliver(WindowChange(Kind::Mapped, hwnd));
    Deliver(WindowChange(Kind::Mapped, hwnd));  // mapped already: nothing more
    EXPECT_EQ(MessageLog(), (std::vector<LoggedMessage>{{hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(50, 40)}}));
    EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));

    // The program hiding its own window is no iconifying.
    ShowWindow(hwnd, SW_HIDE);
    // Started after ShowWindow, so the messages of hiding itself are not in the log that has to
    // stay empty.
    StartLogging();
    Deliver(WindowChange(Kind::Unmapped, hwnd));
    EXPECT_TRUE(MessageLog().empty());
    StopLogging();
    DestroyWindow(hwnd);
}

TEST(WindowEvents, TheCloseButtonPostsWmCloseToTheTopLevelWindow) {
    HWND hwnd = CreateTestWindow(50, 40, WS_VISIBLE);
    HWND child = CreateTestWindow(5, 5, WS_CHILD | WS_VISIBLE, hwnd);
    Deliver(WindowChange(Kind::CloseRequest, child));
    std::vector<MSG> closes = TakeAll([](UINT m) { return m == WM_CLOSE; });
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].hwnd, hwnd);
    // WM_CLOSE was posted, not sent, so nothing happens to the window until it is dispatched:
    // LoggingProc passes it to DefWindowProcA, which destroys the window.
    DispatchMessageA(&closes[0]);
    EXPECT_FALSE(IsWindow(hwnd)) << "DefWindowProcA destroys it";
}

TEST(WindowEvents, TopLevelTitlesGoToTheWindowSystemAsGiven) {
    WindowSystemSpy spy;
    // The title given at creation is the first entry expected in spy.titles; the non-ASCII bytes
    // have to come through unchanged. The child's text adds no entry.
    HWND hwnd = CreateWindowExA(0, TestClassName(), "Grüße", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateTestWindow(5, 5, WS_CHILD, hwnd);
    SetWindowTextA(hwnd, "second");
    SetWindowTextA(child, "not a title");
    using Title = std::pair<backends::Surface*, std::string>;
    EXPECT_EQ(spy.titles, (std::vector<Title>{{SurfaceOf(hwnd), "Grüße"}, {SurfaceOf(hwnd), "second"}}));
    DestroyWindow(hwnd);
}

TEST(WindowEvents, StandardCursorsAreOneHandleEachAndShowOverTheWindowTheMouseIsIn) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR beam = LoadCursorA(nullptr, IDC_IBEAM);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(beam, nullptr);
    EXPECT_NE(arrow, beam);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    EXPECT_EQ(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(1)), nullptr);
    EXPECT_EQ(LoadCursorA(reinterpret_cast<HINSTANCE>(1), IDC_ARROW), nullptr) << "a module has no cursors";

    WindowSystemSpy spy;
    InputScene scene;
    // With no cursor to begin with, the arrow seen below has to come from the mouse movement.
    SetCursor(nullptr);
    Deliver(PointerEvent(Kind::Motion, scene.child, 3, 3));
    TakeAll(IsMouse);  // WM_SETCURSOR: the class has no cursor, DefWindowProcA shows the arrow
    using Shown = std::pair<backends::Surface*, backends::PointerShape>;
    EXPECT_EQ(spy.cursors, (std::vector<Shown>{{SurfaceOf(scene.child), backends::PointerShape::Arrow}}));
    EXPECT_EQ(GetCursor(), arrow);
    // SetCursor returns the previous cursor: here the arrow from WM_SETCURSOR, then twice the
    // beam.
    EXPECT_EQ(SetCursor(beam), arrow);
    EXPECT_EQ(SetCursor(beam), beam);  // shown there already: the backend is not asked again
    EXPECT_EQ(SetCursor(nullptr), beam);
    EXPECT_EQ(spy.cursors, (std::vector<Shown>{{SurfaceOf(scene.child), backends::PointerShape::Arrow},
                                               {SurfaceOf(scene.child), backends::PointerShape::IBeam},
                                               {SurfaceOf(scene.child), backends::PointerShape::Hidden}}));
    SetCursor(arrow);
}

TEST(WindowEvents, PumpedEventsAreTranslatedBeforeTheQueueIsLookedAt) {
    WindowSystemSpy spy;
    InputScene scene;
    // Sent through the spy, not delivered: GetMessageA has to fetch and translate the event itself
    // before it can find a message.
    spy.Send(KeyEvent(Kind::KeyPress, scene.top, 'K', U'k'));
    MSG m;
    ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(m.hwnd, scene.top);
}

TEST(WindowEvents, GetMessageWakesForTheWindowSystemsDescriptor) {
    WindowSystemSpy spy;
    InputScene scene;
    std::thread sender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the loop fall asleep first
        spy.Send(PointerEvent(Kind::ButtonPress, scene.child, 1, 2));
    });
    MSG m;
    // The wait has to watch the window system's descriptor as well as the queue, since the sender
    // posts no message here. The filter passes mouse messages only.
    ASSERT_EQ(GetMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST), TRUE);
    sender.join();
    EXPECT_EQ(m.message, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST(WindowEvents, EventsPumpedOnAnotherThreadAreTranslatedOnTheWindowsOwn) {
    InputScene scene;
    // The key arrives for the top-level window, but its message goes to the window with the focus,
    // the child.
    SetFocus(scene.child);
    std::thread other([&] { win32::DeliverWindowEvent(KeyEvent(Kind::KeyPress, scene.top, 'Z', 0)); });
    other.join();
    EXPECT_EQ(GetKeyState('Z') & 0x8000, 0) << "not translated yet: it waits for the owner";
    MSG m;
    // Run on the thread that owns the window, this does the postponed translation: the key state
    // changes and the message can be retrieved.
    ASSERT_EQ(GetMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST), TRUE);
    EXPECT_EQ(m.hwnd, scene.child);
    EXPECT_NE(GetKeyState('Z') & 0x8000, 0);
    // Releases Z again so that it does not stay down for later tests.
    win32::DeliverWindowEvent(KeyEvent(Kind::KeyRelease, scene.top, 'Z', 0));
}

TEST(WindowEvents, ALostConnectionEndsTheLoopWithAnErrorThatSaysWhy) {
    // Declared before the spy and thus destroyed after it, so the queue is emptied when the lost
    // connection is out of the way. Both retrievals below fail, so the WM_USER is still waiting
    // then.
    struct LeaveQueueEmpty {
        ~LeaveQueueEmpty() { TakeAll([](UINT) { return false; }); }
    } afterwards;  // once the spy is gone
    WindowSystemSpy spy;
    EXPECT_EQ(GetWindowSystemError(), nullptr);
    // A message is waiting, yet GetMessageA must return -1: the lost connection comes before the
    // queue.
    PostMessageA(nullptr, WM_USER, 0, 0);
    spy.LoseConnection();
    MSG m;
    SetLastError(0);
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_CONNECTION_ABORTED);
    SetLastError(0);
    // FALSE alone would look like an empty queue; the last error, set to 0 beforehand, tells the
    // two apart.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetLastError(), ERROR_CONNECTION_ABORTED);
    EXPECT_FALSE(WaitMessage());
    ASSERT_NE(GetWindowSystemError(), nullptr);
    EXPECT_STREQ(GetWindowSystemError(), "spy display: the connection was closed");
}

}  // namespace
}  // namespace win32test
