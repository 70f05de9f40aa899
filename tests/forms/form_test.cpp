// Forms on the screen: the title, the place Position gives, OnShow / OnHide, closing in the
// framework's order with each close action, freeing through the queue, and modal showing.
#include <cstring>
#include <functional>

#include "app_fixture.hpp"
#include "support/event_log.hpp"
#include "support/input_feed.hpp"

namespace {

// Posted rather than sent, so a test can queue it before ShowModal and have the modal loop itself
// deliver it.
constexpr UINT WM_SETRESULT = WM_USER + 1;  // wParam: the modal result to set

// A form that says when it is freed and takes its ModalResult from a posted message.
class TestForm : public TForm {
public:
    // The flag is borrowed and may be null; when given it must outlive the form, because the
    // destructor writes through it.
    explicit TestForm(TComponent* AOwner, bool* freed = nullptr) : TForm(AOwner), freed_(freed) {}
    ~TestForm() override {
        if (freed_) *freed_ = true;
    }
    void Dispatch(void* Message) override {
        auto* m = static_cast<TMessage*>(Message);
        if (m->Msg == WM_SETRESULT) {
            SetModalResult(static_cast<TModalResult>(m->WParam));
            // Handled here in full: the framework's Dispatch sees every message except this one.
            return;
        }
        TForm::Dispatch(Message);
    }

private:
    bool* freed_;
};

// Logs the form's lifecycle events; close answers as told.
struct Lifecycle {
    Lines log;
    bool canClose = true;
    TCloseAction action = caHide;
    // The handlers capture this, so the Lifecycle must stay alive and in place for as long as the
    // watched form can raise events.
    void Watch(TCustomForm* f) {
        f->SetOnShow([this](TObject*) { log.push_back("show"); });
        f->SetOnHide([this](TObject*) { log.push_back("hide"); });
        f->SetOnActivate([this](TObject*) { log.push_back("activate"); });
        f->SetOnDeactivate([this](TObject*) { log.push_back("deactivate"); });
        f->SetOnCloseQuery([this](TObject*, bool& can) {
            log.push_back("closequery");
            can = canClose;
        });
        f->SetOnClose([this](TObject*, TCloseAction& a) {
            // The action is logged as it comes in, before it is overwritten, so the log shows what
            // the form proposes by default; anything but caHide appears as "?".
            log.push_back(std::string("close ") + (a == caHide ? "caHide" : "?"));
            a = action;
        });
    }
    // Empties the log as it returns it, so each expectation sees just the events since the last
    // Take.
    Lines Take() { return std::exchange(log, {}); }
};

std::string WindowText(HWND h) {
    // Zeroed, so a failed call gives an empty string; a title longer than 255 characters is cut.
    char buffer[256] = {};
    GetWindowTextA(h, buffer, sizeof buffer);
    return buffer;
}

TEST_F(AppTest, TheCaptionIsTheWindowTitle) {
    TForm* form = new TForm(nullptr);
    form->SetCaption("Before the window");
    form->Show();
    EXPECT_EQ(WindowText(form->Handle()), "Before the window");
    form->SetCaption("Renamed");
    EXPECT_EQ(WindowText(form->Handle()), "Renamed");
    delete form;
}

TEST_F(AppTest, ScreenCenterPlacesTheWindowWhenItIsMade) {
    TForm* centred = new TForm(nullptr);
    centred->SetBounds(3, 4, 200, 100);
    centred->SetPosition(poScreenCenter);
    // The control case: the same bounds with Position left alone, so it must stay at (3, 4).
    TForm* designed = new TForm(nullptr);
    designed->SetBounds(3, 4, 200, 100);
    centred->Show();
    designed->Show();
    ASSERT_GT(Screen->Width(), 200);
    RECT r{};
    GetWindowRect(centred->Handle(), &r);
    // On a screen 1024 wide this is (1024 - 200) / 2 = 412. The properties are checked first, then
    // the real window against them.
    EXPECT_EQ(centred->Left(), (Screen->Width() - 200) / 2);
    EXPECT_EQ(centred->Top(), (Screen->Height() - 100) / 2);
    EXPECT_EQ(r.left, centred->Left());
    EXPECT_EQ(r.top, centred->Top());
    EXPECT_EQ(designed->Left(), 3);
    EXPECT_EQ(designed->Top(), 4);
    delete centred;
    delete designed;
}

TEST_F(AppTest, ShowAndHideRaiseOnShowAndOnHideAsTheWindowChanges) {
    TForm* form = new TForm(nullptr);
    Lifecycle life;
    life.Watch(form);
    form->Show();
    EXPECT_EQ(life.Take(), (Lines{"show", "activate"}));
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    // Showing a form that is already visible must raise nothing, neither OnShow nor a second
    // activation.
    form->Show();
    EXPECT_EQ(life.Take(), Lines{});
    form->Hide();
    EXPECT_EQ(life.Take(), (Lines{"hide", "deactivate"}));
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    form->Show();
    EXPECT_EQ(life.Take(), (Lines{"show", "activate"}));
    delete form;
}

// A secondary form (not the main one) closed with each answer of its handlers.
struct CloseCase {
    const char* name;
    bool canClose;
    TCloseAction action;
    Lines log;
    // Looked at only when the form survives; for a freed form there is nothing left to ask.
    bool visible;
    bool freed;
};

class CloseActions : public AppTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseActions, DecideWhatBecomesOfTheForm) {
    const CloseCase& c = GetParam();
    bool freed = false;
    TestForm* form = new TestForm(nullptr, &freed);
    form->Show();
    Lifecycle life;
    // Watched only after Show, so "show" and "activate" are not in the expected logs.
    life.Watch(form);
    life.canClose = c.canClose;
    life.action = c.action;
    form->Close();
    Application->ProcessMessages();  // a freed form goes when the queue reaches its CM_RELEASE
    EXPECT_EQ(life.Take(), c.log);
    EXPECT_EQ(freed, c.freed);
    // Once freed is set the pointer dangles, so the flag decides both whether the form may be
    // queried and whether it still has to be deleted.
    if (!freed) {
        EXPECT_EQ(form->Visible(), c.visible);
        EXPECT_EQ(IsWindowVisible(form->Handle()) != FALSE, c.visible);
        delete form;
    }
}

// The four rows go from refusal to freeing. A refusal in OnCloseQuery stops before OnClose, and
// caFree logs no "hide" or "deactivate", unlike caHide.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloseActions,
    ::testing::Values(CloseCase{"Refused", false, caHide, {"closequery"}, true, false},
                      CloseCase{"None", true, caNone, {"closequery", "close caHide"}, true, false},
                      CloseCase{"Hide", true, caHide, {"closequery", "close caHide", "hide", "deactivate"}, false,
                                false},
                      CloseCase{"Free", true, caFree, {"closequery", "close caHide"}, true, true}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(AppTest, TheWindowManagersCloseButtonClosesTheForm) {
    bool freed = false;
    TestForm* form = new TestForm(nullptr, &freed);
    form->Show();
    Lifecycle life;
    life.Watch(form);
    life.action = caFree;
    // No ProcessMessages follows: the release must already have been carried out when CloseButton
    // returns, as freed is checked straight away.
    testsupport::InputFeed(form).CloseButton(form);
    EXPECT_EQ(life.Take(), (Lines{"closequery", "close caHide"}));
    EXPECT_TRUE(freed);
}

TEST_F(AppTest, ClosingTheMainFormEndsTheProgramWhateverTheAction) {
    bool freed = false;
    TestForm* form = new TestForm(Application, &freed);
    // Being owned by the application is not enough to become the main form.
    ASSERT_EQ(Application->MainForm(), nullptr);
    TForm* main = nullptr;
    Application->CreateForm(main);  // the main form ...
    delete form;                     // ... and not this one, owned by the application but not made by CreateForm
    main->SetOnClose([](TObject*, TCloseAction& a) { a = caFree; });
    // Close has to come from inside the loop, so it waits for a timer tick that RunGuarded's loop
    // delivers.
    Soon close([&] { main->Close(); });
    RunGuarded();
    EXPECT_TRUE(Application->Terminated());
    // The caFree answer is not carried out for the main form: it is still there and visible after
    // the loop, which is why the test may touch it and must delete it. TearDown insists that no
    // main form is left.
    EXPECT_TRUE(main->Visible());
    delete main;
}

// Release from the form's own event handler: the form is freed after the handler returned.
TEST_F(AppTest, ReleaseFreesTheFormOnceItsHandlersAreDone) {
    bool freed = false;
    TestForm* form = new TestForm(nullptr, &freed);
    form->SetBounds(0, 0, 100, 100);
    form->SetOnClick([&](TObject* sender) {
        static_cast<TForm*>(sender)->Release();
        EXPECT_FALSE(freed);
        // Uses the form after Release, which works only because the freeing is put off until the
        // handler has returned.
        static_cast<TForm*>(sender)->SetCaption("still here");
    });
    form->Show();
    testsupport::InputFeed(form).Click(form, 10, 10);
    EXPECT_TRUE(freed);
}

// ---- Modal showing -----------------------------------------------------------------------------

class ModalTest : public AppTest {
public:
    void SetUp() override {
        AppTest::SetUp();
        owner = new TForm(nullptr);
        owner->SetBounds(0, 0, 300, 200);
        owner->SetOnClick([this](TObject*) { life.log.push_back("owner click"); });
        owner->Show();
        modal = new TestForm(nullptr, &freed);
        modal->SetBounds(400, 0, 200, 100);
        life.Watch(modal);
        // Settles the messages from showing the owner before the test starts; the modal form is
        // watched but not yet shown.
        Application->ProcessMessages();
    }
    void TearDown() override {
        // A test with caFree has already lost the form, and deleting it again would be a double
        // free. Both forms go before the base TearDown drains the queue and before life, which
        // their handlers point to, is destroyed.
        if (!freed) delete modal;
        delete owner;
        AppTest::TearDown();
    }

    // Runs Action at each tick of a timer while the modal form is up.
    void EachTick(std::function<void(int tick)> action) {
        // The ticker belongs to the fixture and is not stopped when ShowModal returns, so actions
        // test the tick number to act only when meant to. Numbers start at 1.
        ticker.reset(new TTimer(nullptr));
        ticker->SetInterval(1);
        ticker->SetOnTimer([this, action](TObject*) { action(++ticks); });
    }
    // ShowModal blocks the test, so a form that never closes is ended by setting mrAbort after
    // eight seconds, and the test fails.
    TModalResult ShowModalGuarded() {
        std::unique_ptr<TTimer> watchdog(new TTimer(nullptr));
        watchdog->SetInterval(8000);
        watchdog->SetOnTimer([this](TObject*) {
            ADD_FAILURE() << "the modal form stayed";
            modal->SetModalResult(mrAbort);
        });
        return modal->ShowModal();
    }

    TForm* owner = nullptr;
    TestForm* modal = nullptr;
    bool freed = false;
    Lifecycle life;
    std::unique_ptr<TTimer> ticker;
    int ticks = 0;
};

TEST_F(ModalTest, ReturnsTheModalResultAPostedMessageSets) {
    // The message waits in the queue until ShowModal's loop fetches it, so the form is fully shown
    // before it is told to close.
    PostMessageA(modal->Handle(), WM_SETRESULT, mrOk, 0);
    EXPECT_EQ(ShowModalGuarded(), mrOk);
    // Setting the result closes the form as Close does: OnCloseQuery, OnClose, then it is hidden.
    EXPECT_EQ(life.Take(), (Lines{"show", "activate", "closequery", "close caHide", "hide", "deactivate"}));
    EXPECT_FALSE(IsWindowVisible(modal->Handle()));
    // The result can still be read from the form after it has closed, and the activation returns
    // to the owner.
    EXPECT_EQ(modal->ModalResult(), mrOk);
    EXPECT_EQ(GetActiveWindow(), owner->Handle());
}

// While the modal form is up the other forms take no input; afterwards they do again.
TEST_F(ModalTest, DisablesTheOtherFormsWhileItIsUp) {
    bool ownerEnabledInside = true;
    // Tick 1 looks at the owner from inside the modal loop; tick 2 ends the loop, so the checks
    // after it see the restored state.
    EachTick([this, &ownerEnabledInside](int tick) {
        if (tick == 1) {
            ownerEnabledInside = IsWindowEnabled(owner->Handle()) != FALSE;
            testsupport::InputFeed(owner).Click(owner, 10, 10);
        }
        if (tick == 2) modal->SetModalResult(mrYes);
    });
    EXPECT_EQ(ShowModalGuarded(), mrYes);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
    EXPECT_TRUE(owner->Enabled());
    // Drops the events of the modal round, leaving only the click that follows to be compared.
    life.Take();
    testsupport::InputFeed(owner).Click(owner, 10, 10);
    EXPECT_EQ(life.Take(), (Lines{"owner click"}));
}

TEST_F(ModalTest, CloseGivesMrCancelUnlessOnCloseKeepsTheFormOpen) {
    // At tick 1 caNone keeps the form up although Close was called; at tick 2 caHide lets it go.
    // The "still up" entry separates the two rounds in the log.
    life.action = caNone;
    EachTick([this](int tick) {
        if (tick == 1) modal->Close();
        if (tick == 2) {
            life.log.push_back("still up");
            life.action = caHide;
            modal->Close();
        }
    });
    EXPECT_EQ(ShowModalGuarded(), mrCancel);
    EXPECT_EQ(life.Take(), (Lines{"show", "activate", "closequery", "close caHide", "still up", "closequery",
                                  "close caHide", "hide", "deactivate"}));
}

TEST_F(ModalTest, OnCloseQueryCanRefuseTheResult) {
    // Ticks 1 and 2 set mrOk and are refused; tick 3 allows closing first and then sets it again.
    // A count of exactly 3 shows that the loop outlived both refusals and ended at the first
    // accepted result.
    EachTick([this](int tick) {
        if (tick == 1) life.canClose = false;
        if (tick == 3) life.canClose = true;
        if (tick <= 3) modal->SetModalResult(mrOk);
    });
    EXPECT_EQ(ShowModalGuarded(), mrOk);
    EXPECT_EQ(ticks, 3);
}

TEST_F(ModalTest, TheWindowManagersCloseButtonCancels) {
    EachTick([this](int tick) {
        if (tick == 1) testsupport::InputFeed(modal).CloseButton(modal);
    });
    EXPECT_EQ(ShowModalGuarded(), mrCancel);
}

TEST_F(ModalTest, TerminateEndsItWithMrCancel) {
    EachTick([](int tick) {
        // Leaves Terminated set on the application; the base TearDown clears it by running an
        // empty loop.
        if (tick == 1) Application->Terminate();
    });
    EXPECT_EQ(ShowModalGuarded(), mrCancel);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(life.Take(), (Lines{"show", "activate", "hide", "deactivate"}));  // no close for the program's end
}

TEST_F(ModalTest, CaFreeReleasesTheFormAfterItReturns) {
    life.action = caFree;
    PostMessageA(modal->Handle(), WM_SETRESULT, mrNo, 0);
    EXPECT_EQ(ShowModalGuarded(), mrNo);
    // The caller may still read the form when ShowModal returns; it goes only when the queue is
    // next processed.
    EXPECT_FALSE(freed);
    Application->ProcessMessages();
    EXPECT_TRUE(freed);
}

TEST_F(ModalTest, AVisibleFormCannotBeMadeModal) {
    modal->Show();
    // Called without the watchdog, since the exception is expected in place of a modal loop.
    EXPECT_THROW(modal->ShowModal(), EInvalidOperation);
}

}  // namespace
