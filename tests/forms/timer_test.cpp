// TTimer: OnTimer every Interval while Enabled, on a window of its own; no system timer while it
// is disabled, has no interval or no handler, or is being designed; changes take effect at once.
#include <memory>

#include "app_fixture.hpp"

namespace {

// Delivers messages until Done says so (or a watchdog of a few seconds runs out).
template <class F>
void LoopUntil(F done) {
    bool timedOut = false;
    std::unique_ptr<TTimer> watchdog(new TTimer(nullptr));
    watchdog->SetInterval(8000);
    watchdog->SetOnTimer([&](TObject*) { timedOut = true; });
    while (!done() && !timedOut) Application->HandleMessage();
    EXPECT_FALSE(timedOut) << "the loop waited in vain";
}

struct CountingTimer {
    std::unique_ptr<TTimer> timer{new TTimer(nullptr)};
    int ticks = 0;
    explicit CountingTimer(unsigned interval, bool withHandler = true) {
        timer->SetInterval(interval);
        if (withHandler) timer->SetOnTimer([this](TObject* sender) {
            EXPECT_EQ(sender, timer.get());
            ++ticks;
        });
    }
};

TEST_F(AppTest, ATimerStartsEnabledWithASecond) {
    std::unique_ptr<TTimer> t(new TTimer(nullptr));
    EXPECT_TRUE(t->Enabled());
    EXPECT_EQ(t->Interval(), 1000u);
    EXPECT_FALSE(t->OnTimer());
}

TEST_F(AppTest, ATimerTicksEveryInterval) {
    CountingTimer t(5);
    LoopUntil([&] { return t.ticks == 4; });
    EXPECT_EQ(t.ticks, 4);
}

// Timers that must stay silent, watched over the ticks of one that runs.
TEST_F(AppTest, NoTicksWhileDisabledWithoutIntervalOrHandlerOrWhileDesigned) {
    CountingTimer disabled(1), noInterval(0), designed(1);
    CountingTimer noHandler(1, false);
    disabled.timer->SetEnabled(false);
    designed.timer->SetDesigning(true);
    designed.timer->SetInterval(2);  // a change while designed starts nothing either
    CountingTimer reference(20);
    LoopUntil([&] { return reference.ticks == 3; });
    EXPECT_EQ(disabled.ticks, 0);
    EXPECT_EQ(noInterval.ticks, 0);
    EXPECT_EQ(designed.ticks, 0);

    // Each starts once what it lacked is there.
    disabled.timer->SetEnabled(true);
    noInterval.timer->SetInterval(1);
    designed.timer->SetDesigning(false);
    designed.timer->SetEnabled(false);
    designed.timer->SetEnabled(true);
    int noHandlerTicks = 0;
    noHandler.timer->SetOnTimer([&](TObject*) { ++noHandlerTicks; });
    LoopUntil([&] { return disabled.ticks > 0 && noInterval.ticks > 0 && designed.ticks > 0 && noHandlerTicks > 0; });
}

TEST_F(AppTest, DisablingATimerStopsItsTicks) {
    CountingTimer t(1);
    LoopUntil([&] { return t.ticks == 2; });
    t.timer->SetEnabled(false);
    CountingTimer reference(20);
    LoopUntil([&] { return reference.ticks == 2; });
    EXPECT_EQ(t.ticks, 2);
}

// The handler may free its own timer.
TEST_F(AppTest, ATimerCanBeFreedFromItsOwnHandler) {
    TTimer* t = new TTimer(nullptr);
    bool ticked = false;
    t->SetInterval(1);
    t->SetOnTimer([&](TObject* sender) {
        ticked = true;
        delete static_cast<TTimer*>(sender);
    });
    LoopUntil([&] { return ticked; });
    CountingTimer reference(5);
    LoopUntil([&] { return reference.ticks == 2; });  // nothing of the freed timer comes any more
}

}  // namespace
