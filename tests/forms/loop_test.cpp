// The application's message loop: Run shows the main form and ends when it closes or Terminate is
// called; OnIdle runs when the queue is empty and, with Done true, the loop sleeps until the next
// message instead of spinning; exceptions that handlers let out reach OnException (or stderr)
// and the loop goes on; a window system that went away ends the loop with EWindowSystemError.
#include <time.h>

#include <stdexcept>

#include "app_fixture.hpp"
#include "backends/backend.hpp"

namespace {

double ProcessCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

TEST_F(AppTest, TheFirstFormCreatedIsTheMainForm) {
    TForm* first = nullptr;
    TForm* second = nullptr;
    Application->CreateForm(first);
    Application->CreateForm(second);
    EXPECT_EQ(Application->MainForm(), first);
    EXPECT_EQ(first->Owner(), Application);
    delete first;
    EXPECT_EQ(Application->MainForm(), nullptr);
    delete second;
}

TEST_F(AppTest, RunShowsTheMainFormAndEndsWhenItCloses) {
    TForm* form = nullptr;
    Application->CreateForm(form);
    bool shownInLoop = false;
    Soon close([&] {
        shownInLoop = form->Visible() && IsWindowVisible(form->Handle());
        PostMessageA(form->Handle(), WM_CLOSE, 0, 0);  // the window manager's close button
    });
    RunGuarded();
    EXPECT_TRUE(shownInLoop);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(IsWindow(form->Handle()));  // closing the main form ends the program, not the form
    delete form;
}

TEST_F(AppTest, OnCloseQueryCanKeepTheMainFormOpen) {
    TForm* form = nullptr;
    Application->CreateForm(form);
    int queries = 0;
    form->SetOnCloseQuery([&](TObject*, bool& canClose) { canClose = ++queries > 1; });
    form->SetOnClose([&](TObject*, TCloseAction&) { EXPECT_EQ(queries, 2) << "OnClose after a refusal"; });
    std::unique_ptr<TTimer> closer(new TTimer(nullptr));
    closer->SetInterval(1);
    closer->SetOnTimer([&](TObject*) { form->Close(); });
    RunGuarded();
    EXPECT_EQ(queries, 2);
    delete form;
}

TEST_F(AppTest, TerminateEndsRunFromAHandler) {
    TForm* form = nullptr;
    Application->CreateForm(form);
    Soon stop([] { Application->Terminate(); });
    RunGuarded();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(form->Visible());
    delete form;
}

TEST_F(AppTest, RunWithoutAMainFormReturnsAtOnce) {
    Application->Run();
    SUCCEED();
}

// Done = false: called again straight away, with no message needed to wake the loop.
TEST_F(AppTest, OnIdleWithDoneFalseIsCalledAgainAtOnce) {
    TForm* form = nullptr;
    Application->CreateForm(form);
    int calls = 0;
    Application->SetOnIdle([&](TObject* sender, bool& done) {
        EXPECT_EQ(sender, Application);
        EXPECT_TRUE(done);  // true unless the handler says otherwise
        done = false;
        if (++calls == 200) Application->Terminate();
    });
    RunGuarded();
    EXPECT_EQ(calls, 200);
    delete form;
}

// Done = true: the loop sleeps until the next message. Over five timer ticks OnIdle runs about
// once a tick, and the process uses next to no processor time while it waits.
TEST_F(AppTest, OnIdleWithDoneTrueWaitsForTheNextMessage) {
    TForm* form = nullptr;
    Application->CreateForm(form);
    int idles = 0, ticks = 0;
    double cpuAtFirstTick = 0, cpuAtLastTick = 0;
    Application->SetOnIdle([&](TObject*, bool&) { ++idles; });
    std::unique_ptr<TTimer> timer(new TTimer(nullptr));
    timer->SetInterval(250);
    timer->SetOnTimer([&](TObject*) {
        if (++ticks == 1) cpuAtFirstTick = ProcessCpuMilliseconds();
        if (ticks == 5) {
            cpuAtLastTick = ProcessCpuMilliseconds();
            Application->Terminate();
        }
    });
    RunGuarded();
    EXPECT_EQ(ticks, 5);
    EXPECT_GE(idles, 4);
    EXPECT_LE(idles, 20) << "the loop woke without messages";
    EXPECT_LT(cpuAtLastTick - cpuAtFirstTick, 50.0) << "a second of waiting cost processor time";
    delete form;
}

// A panel whose paint fails, to tell the loop's catching from a direct call.
class FailingPanel : public TPanel {
public:
    using TPanel::TPanel;

protected:
    void Paint() override { throw EInvalidGraphic("the panel cannot paint"); }
};

TEST_F(AppTest, AnExceptionInTheLoopReachesOnExceptionAndTheLoopGoesOn) {
    TForm* form = nullptr;
    Application->CreateForm(form);
    Lines seen;
    Application->SetOnException([&](TObject* sender, Exception& e) {
        seen.push_back(std::string(e.Message()) + (sender == Application ? " (from the application)" : ""));
    });
    int ticks = 0;
    std::unique_ptr<TTimer> timer(new TTimer(nullptr));
    timer->SetInterval(1);
    timer->SetOnTimer([&](TObject*) {
        ++ticks;
        if (ticks == 1) throw EConvertError("tick one failed");
        if (ticks == 2) throw std::runtime_error("tick two failed");
        if (ticks == 3) throw 42;
        Application->Terminate();
    });
    RunGuarded();
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(seen, (Lines{"tick one failed (from the application)", "tick two failed (from the application)",
                           "Unknown exception (from the application)"}));
    delete form;
}

TEST_F(AppTest, AnExceptionFromOnIdleIsHandledToo) {
    TForm* form = nullptr;
    Application->CreateForm(form);
    Lines seen;
    Application->SetOnException([&](TObject*, Exception& e) {
        seen.push_back(e.Message());
        Application->Terminate();
    });
    Application->SetOnIdle([](TObject*, bool&) { throw EInvalidOperation("idle failed"); });
    RunGuarded();
    EXPECT_EQ(seen, (Lines{"idle failed"}));
    delete form;
}

TEST_F(AppTest, WithoutOnExceptionTheMessageGoesToStderr) {
    TForm* form = new TForm(nullptr);
    auto* panel = new FailingPanel(form);
    panel->SetParent(form);
    form->Show();
    testing::internal::CaptureStderr();
    Application->ProcessMessages();  // the panel's paint fails inside the loop
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, std::string(Application->Title()) + ": the panel cannot paint\n");
    EXPECT_FALSE(Application->Title().empty());
    // Called directly, the same paint raises to the caller, as before.
    EXPECT_THROW(panel->Repaint(), EInvalidGraphic);
    delete form;
}

// A backend whose window system has gone: every retrieval fails and names the reason.
const char* LostReason() { return "the display :7 went away (connection reset)"; }

class LostWindowSystem {
public:
    LostWindowSystem() {
        lost_ = backends::Active();
        lost_.PumpEvents = [](void (*)(const backends::WindowEvent&)) { return false; };
        lost_.ConnectionError = &LostReason;
        previous_ = &backends::Exchange(lost_);
    }
    ~LostWindowSystem() { backends::Exchange(*previous_); }

private:
    backends::Backend lost_{};
    const backends::Backend* previous_ = nullptr;
};

TEST_F(AppTest, ALostWindowSystemEndsTheLoopWithEWindowSystemError) {
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    bool handled = false;
    Application->SetOnException([&](TObject*, Exception&) { handled = true; });
    {
        LostWindowSystem lost;
        for (auto step : {+[] { Application->ProcessMessages(); }, +[] { Application->HandleMessage(); },
                          +[] { Application->Run(); }}) {
            try {
                step();
                ADD_FAILURE() << "the loop went on without its window system";
            } catch (const EWindowSystemError& e) {
                EXPECT_EQ(e.Message(), LostReason());
            }
        }
    }
    // Also when a loop nested inside a handler finds it gone: the handler's exception is not one
    // for OnException.
    std::unique_ptr<LostWindowSystem> lostLater;
    std::unique_ptr<TTimer> nested(new TTimer(nullptr));
    nested->SetInterval(1);
    nested->SetOnTimer([&](TObject*) {
        lostLater.reset(new LostWindowSystem);
        Application->ProcessMessages();
    });
    EXPECT_THROW(Application->Run(), EWindowSystemError);
    lostLater.reset();
    EXPECT_FALSE(handled) << "OnException is not where a lost window system goes";
    delete form;
}

}  // namespace
