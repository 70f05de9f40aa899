// The application object as the forms tests use it: the classes registered, the thread's queue
// empty before and after each test, and the application's events cleared. Run goes with a
// watchdog: a loop that has not ended after a few seconds is ended, and the test fails.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <vcl/ExtCtrls.hpp>
#include <vcl/Forms.hpp>

using namespace vcl;
using Lines = std::vector<std::string>;

class AppTest : public ::testing::Test {
public:
    void SetUp() override {
        Application->Initialize();
        Drain();
    }
    void TearDown() override {
        Application->SetOnIdle(nullptr);
        Application->SetOnException(nullptr);
        Drain();
        // A test that terminated the program leaves Terminated set. Run starts every loop afresh;
        // with no main form it returns at once, and the next test starts unterminated.
        ASSERT_EQ(Application->MainForm(), nullptr) << "a test left its main form";
        Application->Run();
    }

    // Delivers (or drops, for WM_QUIT) whatever is waiting, paints included.
    static void Drain() {
        MSG m;
        for (int i = 0; i < 1000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i)
            if (m.message != WM_QUIT) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
    }

    static void RunGuarded() {
        std::unique_ptr<TTimer> watchdog(new TTimer(nullptr));
        watchdog->SetInterval(8000);
        watchdog->SetOnTimer([](TObject*) {
            ADD_FAILURE() << "the loop did not end";
            Application->Terminate();
        });
        Application->Run();
    }
};

// A one-shot action from inside the loop: runs Action at the first tick, then stops.
class Soon {
public:
    template <class F>
    explicit Soon(F action, unsigned interval = 1) : timer_(new TTimer(nullptr)) {
        timer_->SetInterval(interval);
        timer_->SetOnTimer([this, action](TObject*) {
            timer_->SetEnabled(false);
            action();
        });
    }
    ~Soon() { delete timer_; }

private:
    TTimer* timer_;
};
