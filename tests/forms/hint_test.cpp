// Hints off-screen: the pointer resting on a control that shows hints brings up the hint window
// after the pause (the loop waits for the hint's own timer), with the short hint on the hint
// colour below the pointer; leaving, a click, a key and the hide pause take it away; OnHint hears
// the long hint. Input goes through the win32 layer's real translation.
#include <chrono>
#include <functional>

#include <OpenGL.h>

#include "forms/app_fixture.hpp"
#include "support/input_feed.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

using testsupport::InputFeed;

// Runs the loop until done() holds; a heartbeat timer keeps a waiting loop looking at the
// deadline, which only ends a broken test.
template <class Done>
bool PumpUntil(Done done) {
    const UINT_PTR heartbeat = SetTimer(nullptr, 0, 20, nullptr);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) Application->HandleMessage();
    KillTimer(nullptr, heartbeat);
    return done();
}

bool HintShown() { return Application->HintWindow() && Application->HintWindow()->Visible(); }

// A form at (100, 100): panel Tools (ShowHint, "Save|Saves the picture") holding panel Inner (no
// hint of its own, ParentShowHint), TOpenGL View (ShowHint, "View"), and panel Quiet (a hint, but
// ShowHint false).
class HintTest : public AppTest {
public:
    void SetUp() override {
        AppTest::SetUp();
        Application->SetShowHint(true);
        Application->SetHintPause(40);
        Application->SetHintHidePause(100000);  // the tests that want the hide pause set it
        Application->SetHintColor(clInfoBk);
        Application->SetHint("");
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 400, 200);
        tools = Add<TPanel>(form, 0, 0, 200, 60);
        tools->SetShowHint(true);
        tools->SetHint("Save|Saves the picture");
        inner = Add<TPanel>(tools, 10, 10, 50, 40);
        view = Add<TOpenGL>(form, 0, 80, 200, 100);
        view->SetShowHint(true);
        view->SetHint("View");
        quiet = Add<TPanel>(form, 220, 0, 100, 60);
        quiet->SetHint("Nothing to see");
        form->Show();
        Application->ProcessMessages();
        in = InputFeed(form);
    }
    void TearDown() override {
        Application->CancelHint();
        Application->SetOnHint(nullptr);
        delete form;
        AppTest::TearDown();
    }

    template <class C>
    C* Add(TWinControl* parent, int x, int y, int w, int h) {
        C* c = new C(form);
        c->SetParent(parent);
        c->SetBounds(x, y, w, h);
        return c;
    }

    // The pointer comes to rest on c at (x, y): no hint yet, then the hint once the pause is over.
    void RestOn(TWinControl* c, int x, int y) {
        in.Move(c, x, y);
        ASSERT_FALSE(HintShown()) << "shown before the pause";
        ASSERT_TRUE(PumpUntil(HintShown));
    }

    TForm* form = nullptr;
    TPanel *tools = nullptr, *inner = nullptr, *quiet = nullptr;
    TOpenGL* view = nullptr;
    InputFeed in{nullptr};
};

TEST_F(HintTest, ShowsTheShortHintBelowThePointerOnTheHintColour) {
    Application->SetHintColor(clAqua);
    RestOn(tools, 100, 30);
    THintWindow* hint = Application->HintWindow();
    EXPECT_EQ(hint->Caption(), "Save");
    TPoint pointer = tools->ClientToScreen(TPoint(100, 30));
    EXPECT_EQ(hint->Left(), pointer.x);
    EXPECT_EQ(hint->Top(), pointer.y + 20);
    EXPECT_GT(hint->Width(), 10);
    EXPECT_GT(hint->Height(), 8);
    // What the window shows: a black border, the hint colour, and dark text inside.
    TWindowCanvas face(hint->Handle());
    EXPECT_EQ(face.Pixels[0][0], clBlack);
    EXPECT_EQ(face.Pixels[hint->Width() - 1][hint->Height() - 1], clBlack);
    EXPECT_EQ(face.Pixels[hint->Width() - 2][1], clAqua);
    bool text = false;
    for (int x = 2; x < hint->Width() - 2 && !text; ++x)
        for (int y = 2; y < hint->Height() - 2 && !text; ++y) text = face.Pixels[x][y] != clAqua;
    EXPECT_TRUE(text) << "no text drawn";
    // Never activated: the form keeps the keyboard.
    EXPECT_TRUE(form->Active());
}

// Near the screen's right and bottom edges the hint stays on the screen: moved left, and above
// the pointer when there is no room below it.
TEST_F(HintTest, TheHintStaysOnTheScreen) {
    form->SetBounds(Screen->Width() - 400, Screen->Height() - 200, 400, 200);
    view->SetLeft(200);  // its lower right corner is the screen's
    RestOn(view, 198, 98);
    THintWindow* hint = Application->HintWindow();
    TPoint pointer = view->ClientToScreen(TPoint(198, 98));
    EXPECT_EQ(hint->Left() + hint->Width(), Screen->Width());
    EXPECT_EQ(hint->Top() + hint->Height(), pointer.y);
}

TEST_F(HintTest, AControlWithParentShowHintShowsItsParentsHint) {
    RestOn(inner, 5, 5);
    EXPECT_EQ(Application->HintWindow()->Caption(), "Save");
    in.Move(view, 5, 5);  // another control: the hint goes, and comes again after the short pause
    EXPECT_FALSE(HintShown());
    ASSERT_TRUE(PumpUntil(HintShown));
    EXPECT_EQ(Application->HintWindow()->Caption(), "View");
}

// Each way a hint goes away, and a control that shows no hint.
TEST_F(HintTest, LeavingClickingAKeyAndTheHidePauseEndTheHint) {
    struct Ending {
        const char* name;
        std::function<void(HintTest&)> end;
    };
    const Ending endings[] = {
        {"moving onto a control without hints", [](HintTest& t) { t.in.Move(t.quiet, 5, 5); }},
        {"leaving the program's windows", [](HintTest& t) { t.in.Leave(t.tools, -5, 30); }},
        {"a click", [](HintTest& t) { t.in.Click(t.tools, 100, 30); }},
        {"a key", [](HintTest& t) { t.in.Type(VK_SHIFT); }},
    };
    for (const Ending& e : endings) {
        in.Pause();
        RestOn(tools, 100, 30);
        e.end(*this);
        EXPECT_FALSE(HintShown()) << e.name;
    }
    Application->SetHintHidePause(60);
    RestOn(view, 20, 20);
    EXPECT_TRUE(PumpUntil([] { return !HintShown(); })) << "the hide pause";
    in.Move(view, 21, 20);  // still on the control whose hint was shown: it does not come again
    in.Move(quiet, 5, 5);
    EXPECT_FALSE(HintShown());
}

TEST_F(HintTest, NoHintWhereShowHintIsOff) {
    struct Off {
        const char* name;
        std::function<TWinControl*(HintTest&)> prepare;  // returns the control to rest on
    };
    const Off cases[] = {
        {"the control's own", [](HintTest& t) -> TWinControl* { return t.quiet; }},
        {"the application's",
         [](HintTest& t) -> TWinControl* {
             Application->SetShowHint(false);
             return t.view;
         }},
        {"a child following its parent's through ParentShowHint",
         [](HintTest& t) -> TWinControl* {
             t.tools->SetShowHint(false);
             return t.inner;
         }},
    };
    for (const Off& c : cases) {
        in.Move(c.prepare(*this), 5, 5);
        // Long past the pause: a hint due would have come first.
        bool waited = false;
        TTimer later(nullptr);
        later.SetInterval(4 * Application->HintPause());
        later.SetOnTimer([&waited](TObject*) { waited = true; });
        ASSERT_TRUE(PumpUntil([&waited] { return waited; }));
        EXPECT_FALSE(HintShown()) << c.name;
        Application->SetShowHint(true);
    }
}

TEST_F(HintTest, OnHintHearsTheLongHintOfTheControlUnderThePointer) {
    Lines heard;
    Application->SetOnHint([&heard](TObject*) { heard.push_back(Application->Hint()); });
    in.Move(tools, 100, 30);
    in.Move(tools, 101, 30);  // the same hint: no second call
    in.Move(inner, 5, 5);     // a parent's hint
    in.Move(quiet, 5, 5);     // ShowHint off, but a long hint all the same
    in.Move(form, 350, 150);  // none
    EXPECT_EQ(heard, (Lines{"Saves the picture", "Nothing to see", ""}));
    EXPECT_EQ(GetShortHint("Save|Saves|the picture"), "Save");
    EXPECT_EQ(GetLongHint("Save|Saves|the picture"), "Saves|the picture");
    EXPECT_EQ(GetLongHint("Plain"), "Plain");
}

}  // namespace
