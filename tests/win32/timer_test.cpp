// Timers and the waiting message loop: WM_TIMER's place in the retrieval order, no bursts, the
// TIMERPROC path, timers ending with their window, waking from another thread, and no spinning.
#include <time.h>

#include <thread>

#include "input_scene.hpp"

namespace win32test {
namespace {

class Timers : public ::testing::Test {
protected:
    void TearDown() override {
        StopLogging();
        // The predicate keeps nothing, so this just empties the thread's queue for the next test.
        TakeAll([](UINT) { return false; });
    }
};

// Retrieves with GetMessageA until `count` WM_TIMERs of (hwnd, id) came, dispatching everything;
// returns how many WM_TIMERs of (otherHwnd, otherId) came meanwhile.
int TicksOfOtherWhileWaiting(HWND hwnd, UINT_PTR id, int count, HWND otherHwnd, UINT_PTR otherId) {
    int seen = 0, other = 0;
    MSG m;
    // A null window retrieves for all windows of the thread, so both timers get their turn. The
    // loop also ends on WM_QUIT (0) or an error (-1), and it blocks for good if the awaited timer
    // does not run.
    while (seen < count && GetMessageA(&m, nullptr, 0, 0) > 0) {
        if (m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id) ++seen;
        if (m.message == WM_TIMER && m.hwnd == otherHwnd && m.wParam == otherId) ++other;
        DispatchMessageA(&m);
    }
    return other;
}

double ProcessCpuSeconds() {
    timespec t{};
    // Processor time of all threads in the process, not elapsed time: a sleeping thread adds
    // nothing, a spinning one adds about a second per second.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

TEST_F(Timers, WmTimerComesAfterPostedMessagesAndPaintsAndStaysUntilRemoved) {
    HWND hwnd = CreateTestWindow(10, 10, WS_VISIBLE);
    TakeAll([](UINT) { return false; });
    ASSERT_EQ(SetTimer(hwnd, 5, 10, nullptr), 5u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // due from here on
    // Both are added after the timer fell due and still come first: the order goes by kind of
    // message, not by age.
    PostMessageA(hwnd, WM_USER, 0, 0);
    InvalidateRect(hwnd, nullptr, FALSE);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    // Taking a WM_PAINT with PM_REMOVE does not clear the update region. Without this the next
    // peek would return WM_PAINT again instead of the timer.
    ValidateRect(hwnd, nullptr);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    ASSERT_TRUE(PeekMessageA(&m, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) << "PM_NOREMOVE left it due";
    EXPECT_EQ(m.hwnd, hwnd);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_EQ(m.lParam, 0);
    KillTimer(hwnd, 5);
    DestroyWindow(hwnd);
}

// Five intervals overdue: one WM_TIMER, and the next one an interval after it was taken.
TEST_F(Timers, ALateTimerGivesOneWmTimerNotABurst) {
    HWND hwnd = CreateTestWindow(10, 10);
    SetTimer(hwnd, 1, 100, nullptr);
    // Between five and six intervals. If missed ticks were kept, five messages would come out
    // here.
    std::this_thread::sleep_for(std::chrono::milliseconds(550));
    EXPECT_EQ(TakeAll([](UINT m) { return m == WM_TIMER; }).size(), 1u);
    DestroyWindow(hwnd);
}

TEST_F(Timers, KilledTimersAndTheTimersOfADestroyedWindowTickNoMore) {
    HWND clock = CreateTestWindow(10, 10);
    HWND doomed = CreateTestWindow(10, 10);
    SetTimer(clock, 1, 10, nullptr);
    SetTimer(clock, 2, 10, nullptr);
    SetTimer(doomed, 3, 10, nullptr);
    EXPECT_GT(TicksOfOtherWhileWaiting(clock, 1, 2, clock, 2), 0) << "both tick while alive";
    EXPECT_TRUE(KillTimer(clock, 2));
    EXPECT_FALSE(KillTimer(clock, 2));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_TIMER_ID);
    DestroyWindow(doomed);
    EXPECT_FALSE(KillTimer(doomed, 3)) << "it died with its window";
    // Three further ticks of timer 1 give the ended timers, which had the same 10 ms interval,
    // time to show up if they still ran.
    EXPECT_EQ(TicksOfOtherWhileWaiting(clock, 1, 3, clock, 2), 0);
    EXPECT_EQ(TicksOfOtherWhileWaiting(clock, 1, 3, doomed, 3), 0);
    DestroyWindow(clock);
}

TEST_F(Timers, SettingAnExistingTimerAgainRestartsItInsteadOfAddingOne) {
    HWND hwnd = CreateTestWindow(10, 10);
    SetTimer(hwnd, 9, 10, nullptr);
    SetTimer(hwnd, 9, 10, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(TakeAll([](UINT m) { return m == WM_TIMER; }).size(), 1u);
    DestroyWindow(hwnd);
}

struct ProcCall {
    HWND hwnd;
    UINT message;
    UINT_PTR id;
};
// Global because a TIMERPROC is a plain function with no room for a caller's pointer. The test
// clears it before each part.
std::vector<ProcCall> g_procCalls;
void RecordingTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD) { g_procCalls.push_back({hwnd, message, id}); }

TEST_F(Timers, ATimerProcIsCalledByDispatchMessageInsteadOfTheWindowProcedure) {
    HWND hwnd = CreateTestWindow(10, 10);
    g_procCalls.clear();
    SetTimer(hwnd, 4, 10, RecordingTimerProc);
    // Without a window the passed 0 is ignored and the return value is the timer's identifier,
    // needed for KillTimer below.
    UINT_PTR threadTimer = SetTimer(nullptr, 0, 10, RecordingTimerProc);
    EXPECT_NE(threadTimer, 0u);
    UINT_PTR secondThreadTimer = SetTimer(nullptr, 0, 10, nullptr);
    EXPECT_NE(secondThreadTimer, threadTimer) << "each thread timer gets its own identifier";
    StartLogging();
    bool windowTimer = false, ofThread = false;
    MSG m;
    while ((!windowTimer || !ofThread) && GetMessageA(&m, nullptr, 0, 0) > 0) {
        // The second thread timer has no procedure, so its lParam is 0 and it is passed over here.
        // So is everything that is not WM_TIMER; skipped messages are not dispatched.
        if (m.message != WM_TIMER || !m.lParam) continue;
        EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(&RecordingTimerProc));
        (m.hwnd ? windowTimer : ofThread) = true;
        DispatchMessageA(&m);
    }
    StopLogging();
    ASSERT_GE(g_procCalls.size(), 2u);
    EXPECT_TRUE(LoggedIds({WM_TIMER}).empty()) << "the window procedure saw none of them";
    bool calledForWindow = false, calledForThread = false;
    for (const ProcCall& c : g_procCalls) {
        EXPECT_EQ(c.message, static_cast<UINT>(WM_TIMER));
        if (c.hwnd == hwnd && c.id == 4) calledForWindow = true;
        if (!c.hwnd && c.id == threadTimer) calledForThread = true;
    }
    EXPECT_TRUE(calledForWindow);
    EXPECT_TRUE(calledForThread);

    // A WM_TIMER someone posted with a function in lParam reaches the window procedure instead.
    g_procCalls.clear();
    StartLogging();
    // Window hwnd has no timer 77, so the pointer in lParam is not called. The message goes to
    // LoggingProc, which accounts for the one logged WM_TIMER.
    MSG forged{hwnd, WM_TIMER, 77, reinterpret_cast<LPARAM>(&RecordingTimerProc), 0, {0, 0}};
    DispatchMessageA(&forged);
    StopLogging();
    EXPECT_TRUE(g_procCalls.empty());
    EXPECT_EQ(LoggedIds({WM_TIMER}).size(), 1u);
    // Thread timers have no window to end with, so they are killed by hand; timer 4 ends with
    // DestroyWindow.
    EXPECT_TRUE(KillTimer(nullptr, threadTimer));
    EXPECT_TRUE(KillTimer(nullptr, secondThreadTimer));
    DestroyWindow(hwnd);
}

TEST_F(Timers, GetMessageWakesForAPostFromAnotherThread) {
    HWND hwnd = CreateTestWindow(10, 10);
    std::thread poster([hwnd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the loop fall asleep first
        PostMessageA(hwnd, WM_USER + 1, 11, 22);
    });
    MSG m;
    ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    poster.join();
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(m.wParam, 11u);
    DestroyWindow(hwnd);
}

TEST_F(Timers, WaitingASecondForATimerCostsAlmostNoProcessorTime) {
    HWND hwnd = CreateTestWindow(10, 10);
    SetTimer(hwnd, 1, 1000, nullptr);
    double before = ProcessCpuSeconds();
    MSG m;
    ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    double spent = ProcessCpuSeconds() - before;
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    // A loop that polled would use close to the full second; 50 ms allows for the work of waking
    // up.
    EXPECT_LT(spent, 0.050);
    ASSERT_TRUE(WaitMessage()) << "the timer is due again a second later";
    // Measured from the same start, so 100 ms is the limit for both waits together, about two
    // seconds.
    EXPECT_LT(ProcessCpuSeconds() - before, 0.100);
    DestroyWindow(hwnd);
}

}  // namespace
}  // namespace win32test
