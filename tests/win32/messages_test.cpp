// Windows and messages: creation and destruction order, the queue, WM_PAINT synthesis, painting,
// positions and window longs.
#include <thread>

#include "win32_fixture.hpp"

namespace win32test {
namespace {

class Messages : public ::testing::Test {
protected:
    void TearDown() override {
        StopLogging();
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {  // leave the queue empty for the next test
            // PM_REMOVE does not take WM_PAINT away, so without validating the window this loop
            // would never end.
            if (m.message == WM_PAINT) ValidateRect(m.hwnd, nullptr);
        }
    }
};

// A window procedure as a framework writes its first one: it learns its object from
// lpCreateParams at WM_NCCREATE and keeps it with the window.
struct CreationProbe {
    // The first three fields are filled in by ProbeProc while the window is created. The window
    // keeps a pointer to the whole struct, so the struct has to outlive it.
    HWND handleSeenAtNcCreate = nullptr;
    bool windowLiveAtNcCreate = false;
    void* paramAtCreate = nullptr;
    // Set by the test before creation: 0 lets the window come up, -1 makes CreateWindowExA destroy
    // it and return null.
    LRESULT answerToCreate = 0;
};

// Logs each message itself, without StartLogging, so tests that use this class clear the log
// first. WM_NCCREATE stores the probe in the window's user data, and WM_CREATE reads it back from
// there. This relies on WM_NCCREATE arriving first: before it, the stored pointer is null.
// WM_NCCREATE then goes on to DefWindowProcA, whose answer lets creation continue.
LRESULT ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageLog().push_back({hwnd, message, wParam, lParam});
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* probe = static_cast<CreationProbe*>(cs->lpCreateParams);
        probe->handleSeenAtNcCreate = hwnd;
        // Asked from inside the message: the handle must already be valid here, before
        // CreateWindowExA has returned it.
        probe->windowLiveAtNcCreate = IsWindow(hwnd);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(probe));
    }
    auto* probe = reinterpret_cast<CreationProbe*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == WM_CREATE) {
        probe->paramAtCreate = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
        return probe->answerToCreate;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

const char* ProbeClass() {
    // The static's initialiser runs once, so the class is registered a single time however many
    // tests ask for it. Registering the same name again would fail.
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ProbeProc;
        wc.lpszClassName = "Win32TestProbe";
        EXPECT_NE(RegisterClassA(&wc), 0);
        return "Win32TestProbe";
    }();
    return name;
}

TEST_F(Messages, CreateWindowSendsNcCreateThenCreateWithTheCreationParameter) {
    MessageLog().clear();
    CreationProbe probe;
    HWND hwnd = CreateWindowExA(0, ProbeClass(), "probe", WS_VISIBLE, 3, 4, 50, 60, nullptr, nullptr, nullptr, &probe);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(probe.handleSeenAtNcCreate, hwnd);
    EXPECT_TRUE(probe.windowLiveAtNcCreate);
    EXPECT_EQ(probe.paramAtCreate, &probe);
    // Shown at creation, a top-level window is activated, and DefWindowProcA gives it the focus.
    EXPECT_EQ(LoggedIds(), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                              WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS}));
    // Entries 3 and 4 are WM_SIZE and WM_MOVE in the order just checked. The first value sits in
    // the low word and the second in the high word, so 50 by 60 is 60 * 65536 + 50 = 3932210.
    EXPECT_EQ(MessageLog()[3].lParam, MAKELPARAM(50, 60));
    EXPECT_EQ(MessageLog()[4].lParam, MAKELPARAM(3, 4));
    EXPECT_TRUE(IsWindowVisible(hwnd));
    char text[16] = {};
    // The length returned leaves out the terminating zero: 5 for "probe".
    EXPECT_EQ(GetWindowTextA(hwnd, text, sizeof text), 5);
    EXPECT_STREQ(text, "probe");
    DestroyWindow(hwnd);
}

TEST_F(Messages, CreateAnsweredWithMinusOneDestroysTheWindow) {
    int before = win32::LiveHandleCount(win32::HandleKind::Window);
    MessageLog().clear();
    CreationProbe probe;
    // The refusal comes after WM_NCCREATE has succeeded, so the window already exists and must go
    // through both destruction messages. WM_SIZE and WM_MOVE are not sent, and the count of live
    // windows returns to its baseline.
    probe.answerToCreate = -1;
    EXPECT_EQ(CreateWindowExA(0, ProbeClass(), "", 0, 0, 0, 5, 5, nullptr, nullptr, nullptr, &probe), nullptr);
    EXPECT_EQ(LoggedIds(), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(win32::LiveHandleCount(win32::HandleKind::Window), before);
}

TEST_F(Messages, CreateWindowRefusesUnknownClassesAndDeadParents) {
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    // Read straight after the failed call, before another call can set a different error.
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    HWND parent = CreateTestWindow(4, 4);
    DestroyWindow(parent);
    // The parent handle is stale here and null in the next line. Either way a WS_CHILD window must
    // not be created.
    EXPECT_EQ(CreateTestWindow(1, 1, WS_CHILD, parent), nullptr);
    EXPECT_EQ(CreateTestWindow(1, 1, WS_CHILD, nullptr), nullptr) << "a child needs a parent";
}

TEST_F(Messages, DestroyWindowSendsDestroyParentsFirstAndNcDestroyChildrenFirst) {
    // The tree is p with children c and d, and g inside c. It has two branches and two levels, so
    // the order of siblings can be told apart from the order of depth.
    HWND p = CreateTestWindow(40, 40);
    HWND c = CreateTestWindow(20, 20, WS_CHILD, p);
    HWND g = CreateTestWindow(10, 10, WS_CHILD, c);
    HWND d = CreateTestWindow(20, 20, WS_CHILD, p);
    EXPECT_EQ(GetParent(g), c);
    EXPECT_TRUE(IsChild(p, g));

    StartLogging();
    ASSERT_TRUE(DestroyWindow(p));
    StopLogging();
    std::vector<HWND> destroyed, ncDestroyed;
    for (const LoggedMessage& m : MessageLog()) {
        if (m.message == WM_DESTROY) destroyed.push_back(m.hwnd);
        if (m.message == WM_NCDESTROY) ncDestroyed.push_back(m.hwnd);
    }
    // WM_DESTROY visits a parent, then each child with its whole subtree, so g comes before d.
    // WM_NCDESTROY runs in exactly the opposite order.
    EXPECT_EQ(destroyed, (std::vector<HWND>{p, c, g, d}));
    EXPECT_EQ(ncDestroyed, (std::vector<HWND>{d, g, c, p}));
    // The filtered count equals the whole log only if these eight messages are all there is.
    EXPECT_EQ(LoggedIds({WM_DESTROY, WM_NCDESTROY}).size(), MessageLog().size()) << "nothing else is sent";
    for (HWND h : {p, c, g, d}) EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(DestroyWindow(p));
}

TEST_F(Messages, PostedMessagesComeFirstAndWmPaintStaysUntilValidated) {
    HWND hwnd = CreateTestWindow(10, 10, WS_VISIBLE);
    MSG m{};
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_PAINT) << "a window shown at creation needs painting";
    ValidateRect(hwnd, nullptr);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));

    InvalidateRect(hwnd, nullptr, FALSE);
    // Posted after the invalidation, yet it must be retrieved first: WM_PAINT comes only when no
    // posted message is waiting.
    ASSERT_TRUE(PostMessageA(hwnd, WM_USER + 1, 7, 8));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1u) << "posted messages before WM_PAINT";
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // The four fields are compared as one vector, so a failure prints them together. The window is
    // reduced to 1 for a match.
    EXPECT_EQ((std::vector<LONG_PTR>{LONG_PTR(m.hwnd == hwnd), LONG_PTR(m.message), LONG_PTR(m.wParam), m.lParam}),
              (std::vector<LONG_PTR>{1, WM_USER + 1, 7, 8}));

    for (int i = 0; i < 2; ++i) {  // PM_REMOVE does not take WM_PAINT away
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, WM_PAINT);
        EXPECT_EQ(m.hwnd, hwnd);
    }
    StartLogging();
    DispatchMessageA(&m);  // DefWindowProcA paints: BeginPaint / EndPaint validate
    EXPECT_EQ(LoggedIds(), (std::vector<UINT>{WM_PAINT}));
    // The dispatch has validated the window, so the WM_PAINT that came back twice above is now
    // gone.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(hwnd);
}

TEST_F(Messages, HiddenWindowsGetNoWmPaintAndFiltersSelect) {
    HWND hidden = CreateTestWindow(10, 10);
    HWND shown = CreateTestWindow(10, 10, WS_VISIBLE);
    MSG m{};
    ValidateRect(shown, nullptr);
    // The window has an area to paint but is not visible, so no WM_PAINT may come until ShowWindow
    // below.
    InvalidateRect(hidden, nullptr, TRUE);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    ShowWindow(hidden, SW_SHOW);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.hwnd, hidden);
    ValidateRect(hidden, nullptr);

    // The three messages are told apart by wParam 1, 2 and 3. The filters below take them out of
    // posting order: 2 by window, 3 as a message without a window, 1 by its id.
    PostMessageA(shown, WM_USER, 1, 0);
    PostMessageA(hidden, WM_USER + 5, 2, 0);
    PostMessageA(nullptr, WM_USER + 9, 3, 0);
    EXPECT_TRUE(PeekMessageA(&m, hidden, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_TRUE(PeekMessageA(&m, HWND_THREAD_MESSAGES, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3u);
    // Only message 1 is left, and its id WM_USER lies just below this range, so nothing matches
    // and it stays queued for the next call.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER + 1, WM_USER + 100, PM_REMOVE));
    EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);

    // Left in the queue on purpose, so that destroying its window has something to drop.
    PostMessageA(shown, WM_USER, 4, 0);
    DestroyWindow(shown);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "messages of a dead window are dropped";
    DestroyWindow(hidden);
    EXPECT_FALSE(PostMessageA(hidden, WM_USER, 0, 0));
}

TEST_F(Messages, GetMessageWaitsForAnotherThreadAndEndsWithWmQuit) {
    // Created hidden, so no WM_PAINT can reach GetMessageA ahead of the posted message.
    HWND hwnd = CreateTestWindow(10, 10);
    std::thread poster([&] {
        // The delay gives GetMessageA time to start waiting on an empty queue. The result is the
        // same if the post happens to come first.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessageA(hwnd, WM_USER + 2, 42, 0);
    });
    MSG m{};
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_USER + 2u);
    EXPECT_EQ(m.wParam, 42u);
    // The thread uses hwnd by reference, so it has to finish before this function goes on to
    // destroy the window and return.
    poster.join();

    // The exit code travels in wParam of WM_QUIT, and GetMessageA answers 0 for that message
    // alone, which is what ends a program's loop.
    PostQuitMessage(3);
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    // An invalid window gives -1, not 0, so a loop that only tests for non-zero would keep
    // running.
    EXPECT_EQ(GetMessageA(&m, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
    DestroyWindow(hwnd);
}

TEST_F(Messages, UpdateWindowPaintsAtOnceAndBeginPaintErasesAndValidates) {
    HWND hwnd = CreateTestWindow(100, 50, WS_VISIBLE);
    // A window shown at creation already needs painting. That is cleared first so the UpdateWindow
    // below has nothing to do.
    ValidateRect(hwnd, nullptr);
    StartLogging();
    UpdateWindow(hwnd);
    EXPECT_TRUE(MessageLog().empty()) << "nothing to paint";

    InvalidateRect(hwnd, nullptr, FALSE);
    // UpdateWindow sends WM_PAINT straight to the procedure, so it is logged without any message
    // loop running.
    UpdateWindow(hwnd);
    EXPECT_EQ(LoggedIds(), (std::vector<UINT>{WM_PAINT}));
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));

    RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
    InvalidateRect(hwnd, &a, TRUE);
    // The update area grows to the rectangle around both: left 10 and top 5 are the smaller
    // values, right 40 and bottom 20 the larger. Passing FALSE here does not cancel the erase
    // asked for with a, so BeginPaint still sends WM_ERASEBKGND.
    InvalidateRect(hwnd, &b, FALSE);
    RECT u{};
    EXPECT_TRUE(GetUpdateRect(hwnd, &u, FALSE));
    EXPECT_EQ((std::vector<LONG>{u.left, u.top, u.right, u.bottom}), (std::vector<LONG>{10, 5, 40, 20}));

    MessageLog().clear();
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(LoggedIds(), (std::vector<UINT>{WM_ERASEBKGND}));
    EXPECT_EQ(MessageLog()[0].wParam, reinterpret_cast<WPARAM>(dc));
    EXPECT_TRUE(ps.fErase) << "DefWindowProcA erased nothing";
    EXPECT_EQ((std::vector<LONG>{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom}),
              (std::vector<LONG>{10, 5, 40, 20}));
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
    // The DC reports the width of the window, 100, not the 30 of the area being painted.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 100);
    EndPaint(hwnd, &ps);
    EXPECT_EQ(GetObjectType(dc), 0u) << "EndPaint released the DC";
    DestroyWindow(hwnd);
}

TEST_F(Messages, SetWindowPosSendsPosChangedAndDefWindowProcTurnsItIntoSizeAndMove) {
    HWND parent = CreateTestWindow(200, 200);
    HWND hwnd = CreateTestWindow(10, 10, WS_CHILD | WS_VISIBLE, parent);
    StartLogging();
    // SWP_NOMOVE makes the zeros for x and y meaningless, so only the size changes and no WM_MOVE
    // follows.
    SetWindowPos(hwnd, nullptr, 0, 0, 30, 20, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(LoggedIds(), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}));
    EXPECT_EQ(MessageLog()[2].lParam, MAKELPARAM(30, 20));

    MessageLog().clear();
    // The size is the one the window already has, so this time WM_MOVE comes without WM_SIZE.
    MoveWindow(hwnd, 7, 9, 30, 20, TRUE);
    EXPECT_EQ(LoggedIds(), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
    SetWindowPos(parent, nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT r{};
    GetWindowRect(hwnd, &r);
    // The parent moved to (100, 50) and the child sits at (7, 9) in it, which gives 107 and 59.
    // Adding its 30 by 20 size gives 137 and 79.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{107, 59, 137, 79}));
    POINT pt{1, 1};
    ClientToScreen(hwnd, &pt);
    EXPECT_EQ(pt.x, 108);
    EXPECT_EQ(pt.y, 60);
    DestroyWindow(parent);
}

// Answers one message itself and passes the rest to the procedure it replaced, which it finds in
// the window's user data. That value has to be stored before this procedure is installed.
LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == WM_USER + 3) return 99;
    return CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

TEST_F(Messages, WindowLongsReadAndWriteStylesIdsAndProcedures) {
    HWND parent = CreateTestWindow(50, 50);
    // For a child window the menu argument carries the control id, read back below as GWL_ID.
    HWND hwnd = CreateWindowExA(WS_EX_CLIENTEDGE, TestClassName(), "", WS_CHILD, 0, 0, 5, 5, parent,
                                reinterpret_cast<HMENU>(17), nullptr, nullptr);
    // What the component does after creating its window.
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    EXPECT_EQ(static_cast<DWORD>(style), WS_CHILD);
    EXPECT_EQ(SetWindowLongA(hwnd, GWL_STYLE, style | static_cast<LONG>(WS_CLIPCHILDREN | WS_CLIPSIBLINGS)), style);
    // 0x06000000 is WS_CLIPCHILDREN (0x02000000) together with WS_CLIPSIBLINGS (0x04000000).
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), WS_CHILD | 0x06000000u);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)), WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_ID), 17);

    WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    // Stored before the swap below: from then on, messages reach SubclassProc, which calls
    // whatever is kept here.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(original));
    EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)),
              reinterpret_cast<LONG_PTR>(original));
    EXPECT_EQ(SendMessageA(hwnd, WM_USER + 3, 0, 0), 99);
    // SubclassProc does not handle the text message, so the 20 characters are stored only if the
    // call chain to the original procedure works.
    EXPECT_TRUE(SetWindowTextA(hwnd, "through the original"));
    EXPECT_EQ(GetWindowTextLengthA(hwnd), 20);

    EXPECT_EQ(GetWindowLongA(hwnd, GWL_WNDPROC), 0) << "a pointer does not fit in 32 bits";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    DestroyWindow(parent);
}

}  // namespace
}  // namespace win32test
