// The mouse as the window system reports it, through the translator, as the queue gives it back:
// which window gets what, with which keys and coordinates.
#include <functional>

#include "input_scene.hpp"
#include "win32/window_events.hpp"

namespace win32test {
namespace {

using backends::MouseButton;
using backends::WindowEventKind;
using Kind = WindowEventKind;
// Steps use these event-side state bits and the expected messages use the MK_ flags, so the cases
// also check the mapping from one to the other.
constexpr unsigned kShift = backends::kShiftDown, kCtrl = backends::kControlDown, kLeft = backends::kLeftButtonDown,
                   kRight = backends::kRightButtonDown;

// One pointer event to deliver. The coordinates are relative to the client area of the window it
// is over, and the defaults let a plain motion stop after its position.
struct Step {
    Kind kind;
    Role over;
    int x, y;
    // Keys and buttons held just before the event: a press does not include its own button, its
    // release does.
    unsigned state = 0;
    // Event time in milliseconds. Double-click cases set it directly, so no test has to wait in
    // real time.
    DWORD time = 0;
    MouseButton button = MouseButton::Left;
};

// The parts of a retrieved MSG that the case table compares. The time and screen point are left
// out here and have a test of their own.
struct Expected {
    Role to;
    UINT message;
    WPARAM wParam;
    int x, y;  // lParam: client coordinates (the screen for wheels)
    // Memberwise equality lets whole vectors be compared, so a missing, extra or reordered message
    // fails a case as surely as a wrong field.
    bool operator==(const Expected&) const = default;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Expected. Hex is sticky on a stream: without the switch back to dec, an x of -28 would print as
// ffffffe4.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << "{to " << static_cast<int>(e.to) << ", msg 0x" << std::hex << e.message << ", wParam 0x" << e.wParam
        << std::dec << ", " << e.x << ", " << e.y << "}";
}

struct MouseCase {
    const char* name;
    // Runs once the scene exists and before the first step; nullptr leaves the scene as it was
    // built.
    std::function<void(const InputScene&)> setup;
    std::vector<Step> steps;
    std::vector<Expected> expected;
};

// A press and its release at the same place, time apart.
std::vector<Step> Click(Role over, int x, int y, DWORD time, MouseButton b = MouseButton::Left, unsigned held = 0) {
    // Whatever is neither left nor right counts as the middle button, so wheel steps are written
    // out by hand instead of going through here.
    unsigned bit = b == MouseButton::Left ? kLeft : b == MouseButton::Right ? kRight : backends::kMiddleButtonDown;
    // The release adds the button's own bit because the state describes the moment before the
    // event. With kLeft held, a right click sends kLeft and then kLeft | kRight, yet its
    // WM_RBUTTONUP must carry MK_LBUTTON alone.
    return {{Kind::ButtonPress, over, x, y, held, time, b}, {Kind::ButtonRelease, over, x, y, held | bit, time + 50, b}};
}

// Joins step lists in argument order; the comma fold is evaluated left to right, so the steps stay
// in the order they are written.
template <class... Lists>
std::vector<Step> Then(Lists... lists) {
    std::vector<Step> all;
    (all.insert(all.end(), lists.begin(), lists.end()), ...);
    return all;
}

// Down, up, double click, up at 10, 10. Cases pick entries by index: 0 and 1 are a plain click, 2
// and 3 the click that doubles it.
const Expected kDbl[] = {
    {Role::Dbl, WM_LBUTTONDOWN, MK_LBUTTON, 10, 10}, {Role::Dbl, WM_LBUTTONUP, 0, 10, 10},
    {Role::Dbl, WM_LBUTTONDBLCLK, MK_LBUTTON, 10, 10}, {Role::Dbl, WM_LBUTTONUP, 0, 10, 10}};

// Two clicks that did not combine: the second press is a plain down again, at its own position.
std::vector<Expected> DownUpDownUp(Role r, int x, int y, int x2, int y2) {
    return {{r, WM_LBUTTONDOWN, MK_LBUTTON, x, y}, {r, WM_LBUTTONUP, 0, x, y},
            {r, WM_LBUTTONDOWN, MK_LBUTTON, x2, y2}, {r, WM_LBUTTONUP, 0, x2, y2}};
}

// The expected numbers follow from the scene's layout. Top's client area starts at 10, 20 on the
// screen, Child's at 40, 60 and Dbl's at 110, 60, so Child lies 30, 40 inside Top. With Child
// holding the capture, 2, 3 over Top becomes -28, -37, and 1, 1 over Dbl is 111, 61 on the screen
// and 71, 1 for Child. Moving a scene window means redoing these sums.
const std::vector<MouseCase>& Cases() {
    // Limits are tested from both sides: 500 ms and 2 px still double, 501 ms and 3 px do not. A
    // double click uses up the press before it, so a third quick press starts afresh. In the
    // coalescing case six motions leave three messages, because a change of key state or of window
    // ends a run; a click between two motions ends it too. A wheel release yields no message, so
    // five wheel steps give four.
    static const std::vector<MouseCase> cases = {
        {"a click: MK_LBUTTON set on its own down, cleared on its up, client coordinates",
         nullptr, Click(Role::Child, 5, 6, 1000),
         {{Role::Child, WM_LBUTTONDOWN, MK_LBUTTON, 5, 6}, {Role::Child, WM_LBUTTONUP, 0, 5, 6}}},
        {"modifiers and buttons already held are in every message",
         nullptr, Then(Click(Role::Child, 1, 2, 1000, MouseButton::Right, kShift | kCtrl | kLeft),
                       Click(Role::Top, 3, 4, 2000, MouseButton::Middle)),
         {{Role::Child, WM_RBUTTONDOWN, MK_RBUTTON | MK_LBUTTON | MK_SHIFT | MK_CONTROL, 1, 2},
          {Role::Child, WM_RBUTTONUP, MK_LBUTTON | MK_SHIFT | MK_CONTROL, 1, 2},
          {Role::Top, WM_MBUTTONDOWN, MK_MBUTTON, 3, 4},
          {Role::Top, WM_MBUTTONUP, 0, 3, 4}}},
        {"without CS_DBLCLKS two quick presses are two downs",
         nullptr, Then(Click(Role::Child, 5, 5, 1000), Click(Role::Child, 5, 5, 1100)), DownUpDownUp(Role::Child, 5, 5, 5, 5)},
        {"with CS_DBLCLKS the second press is a double click and a third a down again",
         nullptr, Then(Click(Role::Dbl, 10, 10, 1000), Click(Role::Dbl, 10, 10, 1100), Click(Role::Dbl, 10, 10, 1200)),
         {kDbl[0], kDbl[1], kDbl[2], kDbl[3], kDbl[0], kDbl[1]}},
        {"a second press 500 ms after the first still doubles", nullptr,
         Then(Click(Role::Dbl, 10, 10, 1000), Click(Role::Dbl, 10, 10, 1500)), {kDbl[0], kDbl[1], kDbl[2], kDbl[3]}},
        {"one 501 ms after it does not", nullptr,
         Then(Click(Role::Dbl, 10, 10, 1000), Click(Role::Dbl, 10, 10, 1501)), DownUpDownUp(Role::Dbl, 10, 10, 10, 10)},
        {"2 px away is inside the 4 x 4 double-click rectangle", nullptr,
         Then(Click(Role::Dbl, 10, 10, 1000), Click(Role::Dbl, 12, 8, 1100)),
         {kDbl[0], kDbl[1], {Role::Dbl, WM_LBUTTONDBLCLK, MK_LBUTTON, 12, 8}, {Role::Dbl, WM_LBUTTONUP, 0, 12, 8}}},
        {"3 px away is outside it", nullptr,
         Then(Click(Role::Dbl, 10, 10, 1000), Click(Role::Dbl, 13, 10, 1100)), DownUpDownUp(Role::Dbl, 10, 10, 13, 10)},
        {"another button after the first is no double click", nullptr,
         Then(Click(Role::Dbl, 10, 10, 1000), Click(Role::Dbl, 10, 10, 1100, MouseButton::Right)),
         {kDbl[0], kDbl[1], {Role::Dbl, WM_RBUTTONDOWN, MK_RBUTTON, 10, 10}, {Role::Dbl, WM_RBUTTONUP, 0, 10, 10}}},
        {"the capture window gets everything, in its own (negative) client coordinates",
         [](const InputScene& s) { SetCapture(s.child); },
         Then(std::vector<Step>{{Kind::Motion, Role::Top, 2, 3}}, Click(Role::Dbl, 1, 1, 1000)),
         {{Role::Child, WM_MOUSEMOVE, 0, 2 - 30, 3 - 40},
          {Role::Child, WM_LBUTTONDOWN, MK_LBUTTON, 111 - 40, 61 - 60},
          {Role::Child, WM_LBUTTONUP, 0, 111 - 40, 61 - 60}}},
        {"a disabled window's messages go to its parent, converted",
         [](const InputScene& s) { EnableWindow(s.child, FALSE); },
         Click(Role::Child, 5, 6, 1000),
         {{Role::Top, WM_LBUTTONDOWN, MK_LBUTTON, 35, 46}, {Role::Top, WM_LBUTTONUP, 0, 35, 46}}},
        {"a disabled top-level window takes its children's messages with it",
         [](const InputScene& s) { EnableWindow(s.top, FALSE); }, Click(Role::Child, 5, 6, 1000), {}},
        {"a hidden window gets nothing",
         [](const InputScene& s) { ShowWindow(s.child, SW_HIDE); }, Click(Role::Child, 5, 6, 1000), {}},
        {"motions coalesce into the last one for the same window and keys",
         nullptr,
         {{Kind::Motion, Role::Child, 1, 1}, {Kind::Motion, Role::Child, 2, 2}, {Kind::Motion, Role::Child, 3, 3},
          {Kind::Motion, Role::Child, 4, 4, kLeft}, {Kind::Motion, Role::Child, 5, 5, kLeft},
          {Kind::Motion, Role::Top, 6, 6, kLeft}},
         {{Role::Child, WM_MOUSEMOVE, 0, 3, 3}, {Role::Child, WM_MOUSEMOVE, MK_LBUTTON, 5, 5},
          {Role::Top, WM_MOUSEMOVE, MK_LBUTTON, 6, 6}}},
        {"a motion after a click is not folded into the one before it", nullptr,
         Then(std::vector<Step>{{Kind::Motion, Role::Child, 1, 1}}, Click(Role::Child, 2, 2, 1000),
              std::vector<Step>{{Kind::Motion, Role::Child, 3, 3}}),
         {{Role::Child, WM_MOUSEMOVE, 0, 1, 1}, {Role::Child, WM_LBUTTONDOWN, MK_LBUTTON, 2, 2},
          {Role::Child, WM_LBUTTONUP, 0, 2, 2}, {Role::Child, WM_MOUSEMOVE, 0, 3, 3}}},
        {"entering is a move to where the pointer came in, leaving a WM_MOUSELEAVE", nullptr,
         {{Kind::Enter, Role::Child, 0, 5}, {Kind::Leave, Role::Child, 0, 5}},
         {{Role::Child, WM_MOUSEMOVE, 0, 0, 5}, {Role::Child, WM_MOUSELEAVE, 0, 0, 0}}},
        {"the capture window is not told that the pointer left it",
         [](const InputScene& s) { SetCapture(s.child); }, {{Kind::Leave, Role::Child, 0, 5}}, {}},
        {"wheels turn for the focus window: +-WHEEL_DELTA and the keys in wParam, the screen in lParam",
         [](const InputScene& s) { SetFocus(s.child); },
         {{Kind::ButtonPress, Role::Dbl, 1, 1, kCtrl, 0, MouseButton::WheelUp},
          {Kind::ButtonRelease, Role::Dbl, 1, 1, kCtrl, 0, MouseButton::WheelUp},
          {Kind::ButtonPress, Role::Dbl, 1, 1, 0, 0, MouseButton::WheelDown},
          {Kind::ButtonPress, Role::Top, 0, 0, kShift, 0, MouseButton::WheelRight},
          {Kind::ButtonPress, Role::Top, 0, 0, 0, 0, MouseButton::WheelLeft}},
         {{Role::Child, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), 111, 61},
          {Role::Child, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 111, 61},
          {Role::Child, WM_MOUSEHWHEEL, MAKEWPARAM(MK_SHIFT, WHEEL_DELTA), 10, 20},
          {Role::Child, WM_MOUSEHWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 10, 20}}},
        {"without a focus window wheels turn for the active one",
         [](const InputScene&) { SetFocus(nullptr); },
         {{Kind::ButtonPress, Role::Dbl, 1, 1, 0, 0, MouseButton::WheelUp}},
         {{Role::Top, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 111, 61}}},
    };
    return cases;
}

// Any handle other than Top or Child is reported as Dbl, so the answer means something only for
// windows of the scene.
Role RoleOf(const InputScene& s, HWND h) { return h == s.top ? Role::Top : h == s.child ? Role::Child : Role::Dbl; }

TEST(MouseInput, EachCaseGivesItsMessages) {
    for (const MouseCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps a disabled or hidden window from carrying over into the
        // next one.
        InputScene scene;
        // Calling an empty std::function throws, hence the check for cases without a setup.
        if (c.setup) c.setup(scene);
        // All steps are delivered before the queue is read. Reading in between would take a motion
        // out before the next one could fold into it.
        for (const Step& s : c.steps)
            win32::DeliverWindowEvent(PointerEvent(s.kind, scene.Of(s.over), s.x, s.y, s.state, s.time, s.button));
        std::vector<Expected> got;
        // The halves of lParam are read as signed 16-bit values, since a captured pointer can lie
        // left of or above the window: -28 must not come back as 65508.
        for (const MSG& m : TakeAll(IsMouse))
            got.push_back({RoleOf(scene, m.hwnd), m.message, m.wParam, LowSigned(m.lParam), HighSigned(m.lParam)});
        EXPECT_EQ(got, c.expected);
    }
}

TEST(MouseInput, MessagesCarryTheScreenPositionAndGetMessagePosReportsIt) {
    InputScene scene;
    // Child's client origin is 40, 60 on the screen, so 7, 8 becomes 47, 68, the point that each
    // position check below expects.
    win32::DeliverWindowEvent(PointerEvent(Kind::Motion, scene.child, 7, 8));
    MSG m{};
    // GetMessagePos and GetMessageTime describe the last message retrieved, so the motion has to
    // be taken from the queue before they are asked.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(m.pt.x, 47);
    EXPECT_EQ(m.pt.y, 68);
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELPARAM(47, 68)));
    EXPECT_EQ(GetMessageTime(), m.time);
    POINT p{};
    ASSERT_TRUE(GetCursorPos(&p)) << "headless: the last position the events gave";
    EXPECT_EQ(p.x, 47);
    EXPECT_EQ(p.y, 68);
}

TEST(MouseInput, AClickInAnInactiveTopLevelActivatesItFirst) {
    InputScene scene;
    // Creating a visible top-level window makes it the active one, which leaves the scene's top
    // inactive for the click to act on.
    HWND other = CreateTestWindow(50, 50, WS_VISIBLE);
    ASSERT_EQ(GetActiveWindow(), other);
    // Logging starts only now, so that messages from creating the windows cannot take the first
    // places in the log.
    StartLogging();
    win32::DeliverWindowEvent(PointerEvent(Kind::ButtonPress, scene.child, 1, 1));
    StopLogging();
    EXPECT_EQ(GetActiveWindow(), scene.top);
    ASSERT_FALSE(MessageLog().empty());
    // The window losing activation hears of it first, and each lParam names the other window. The
    // press is on the child, but it is the top-level window above it that gets activated, with
    // WA_CLICKACTIVE to say the mouse did it.
    EXPECT_EQ(MessageLog()[0], (LoggedMessage{other, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(scene.top)}));
    EXPECT_EQ(MessageLog()[1], (LoggedMessage{scene.top, WM_ACTIVATE, WA_CLICKACTIVE, reinterpret_cast<LPARAM>(other)}));
    EXPECT_EQ(TakeAll(IsMouse).size(), 1u) << "and the press is still delivered";
    DestroyWindow(other);
}

// Win32 asks the window under the mouse (and through DefWindowProcA its parents, first) for the
// cursor as each mouse message leaves the queue; not while a window has the capture.
TEST(MouseInput, RetrievingAMouseMessageSendsWmSetCursorParentFirstUnlessCaptured) {
    InputScene scene;
    win32::DeliverWindowEvent(PointerEvent(Kind::Motion, scene.child, 1, 1));
    StartLogging();
    MSG m;
    // Peeking without removal leaves the motion queued, so the next call retrieves the same
    // message and any difference in the log comes from removing it.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(MessageLog().empty()) << "only removing the message sends it";
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    StopLogging();
    // WM_SETCURSOR packs the hit-test code in the low word and the mouse message that caused it in
    // the high word.
    const LPARAM hit = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    const auto child = reinterpret_cast<WPARAM>(scene.child);
    // The child is logged first because it receives the message and its default handling then
    // passes it up. The parent sees the child's handle in wParam, not its own.
    EXPECT_EQ(MessageLog(), (std::vector<LoggedMessage>{{scene.child, WM_SETCURSOR, child, hit},
                                                         {scene.top, WM_SETCURSOR, child, hit}}));

    SetCapture(scene.child);
    win32::DeliverWindowEvent(PointerEvent(Kind::Motion, scene.child, 2, 2));
    StartLogging();
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    StopLogging();
    EXPECT_EQ(LoggedIds({WM_SETCURSOR}).size(), 0u);
}

// Far from where other tests put their windows.
TEST(MouseInput, WindowFromPointFindsTheDeepestVisibleEnabledWindowLaterSiblingsOnTop) {
    // Relative to 5000, 5000, under spans 0 to 100 both ways and over spans 50 to 150 across, so
    // they overlap from x = 50. The probes meant for under and its children keep x below 50.
    HWND under = CreateWindowExA(0, TestClassName(), "", WS_VISIBLE, 5000, 5000, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND over = CreateWindowExA(0, TestClassName(), "", WS_VISIBLE, 5050, 5000, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND first = CreateTestWindow(50, 50, WS_CHILD | WS_VISIBLE, under);
    HWND second = CreateTestWindow(50, 50, WS_CHILD | WS_VISIBLE, under);
    // The siblings now span 10 to 60 and 30 to 80, so 15, 15 is in the first alone and 40, 40 in
    // both.
    MoveWindow(first, 10, 10, 50, 50, FALSE);
    MoveWindow(second, 30, 30, 50, 50, FALSE);
    // Left at its parent's origin, it covers 30 to 35, which is why 31, 31 finds it and 40, 40
    // does not.
    HWND grandchild = CreateTestWindow(5, 5, WS_CHILD | WS_VISIBLE, second);
    auto at = [](LONG x, LONG y) { return WindowFromPoint(POINT{5000 + x, 5000 + y}); };
    EXPECT_EQ(at(15, 15), first);
    EXPECT_EQ(at(40, 40), second) << "created later, stacked over its sibling";
    EXPECT_EQ(at(31, 31), grandchild);
    EXPECT_EQ(at(5, 5), under);
    EXPECT_EQ(at(70, 20), over) << "the later top-level window covers the earlier one";
    EXPECT_EQ(at(120, 120), nullptr);
    ShowWindow(first, SW_HIDE);
    EXPECT_EQ(at(15, 15), under);
    // 40, 75 is below the first sibling and inside the second, so only the disabling decides this
    // result.
    EnableWindow(second, FALSE);
    EXPECT_EQ(at(40, 75), under) << "a disabled window is not found, nor what it holds";
    // Destroying a window destroys its descendants as well, so the siblings and the grandchild
    // need no calls of their own.
    DestroyWindow(under);
    DestroyWindow(over);
}

// The limits in the case table rest on these values: a rectangle 4 wide centred on the first press
// reaches 2 px to each side.
TEST(MouseInput, DoubleClickSettingsAreWin32s) {
    EXPECT_EQ(GetDoubleClickTime(), 500u);
    EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYDOUBLECLK), 4);
}

TEST(MouseInput, EventsForAWindowThatIsGoneAreDropped) {
    InputScene scene;
    // Built while the child exists and kept, so that the second delivery repeats exactly the event
    // that worked the first time.
    backends::WindowEvent press = PointerEvent(Kind::ButtonPress, scene.child, 1, 1);
    win32::DeliverWindowEvent(press);
    DestroyWindow(scene.child);
    win32::DeliverWindowEvent(press);  // its surface is no window's any more
    EXPECT_TRUE(TakeAll(IsMouse).empty()) << "the one queued before went with the window";
}

}  // namespace
}  // namespace win32test
