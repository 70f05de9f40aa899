// The keyboard focus within a form: activation entering the ActiveControl (or the first TabStop
// control), Tab and Shift+Tab through the tab order skipping what cannot take the focus, OnExit
// and OnEnter up and down the control tree, the focus taken by a click, and the focus given back
// to the form when its control is disabled, hidden or freed.
#include "focus_fixture.hpp"

namespace {

using testsupport::InputFeed;

TEST_F(FocusTest, ShowingTheFormActivatesItAndEntersTheFirstTabStop) {
    form->Show();
    EXPECT_EQ(log.Take(), (Lines{"Form activate", "P2 enter"}));
    EXPECT_EQ(FocusedName(), "P2");
    EXPECT_TRUE(form->Active());
    EXPECT_EQ(Screen->ActiveForm(), form);
    EXPECT_EQ(Screen->ActiveControl(), p2);
}

TEST_F(FocusTest, ShowingTheFormEntersTheActiveControlSetBefore) {
    form->SetActiveControl(c2);  // the form is not shown yet: it is only remembered
    EXPECT_TRUE(log.Take().empty());
    form->Show();
    EXPECT_EQ(log.Take(), (Lines{"Form activate", "Box enter", "C2 enter"}));
    EXPECT_EQ(FocusedName(), "C2");
}

TEST_F(FocusTest, AFormWithoutTabStopsFocusesItself) {
    for (TWinControl* c : std::initializer_list<TWinControl*>{p1, p2, c1, c2, off, gone, gl}) c->SetTabStop(false);
    form->Show();
    EXPECT_EQ(log.Take(), (Lines{"Form activate"}));
    EXPECT_EQ(FocusedName(), "Form");
}

struct TabStep {
    bool shift;
    const char* focused;
    Lines log;
};

TEST_F(FocusTest, TabAndShiftTabFollowTheTabOrder) {
    ShowQuietly();
    InputFeed in(form);
    const TabStep steps[] = {
        {false, "P1", {"P2 exit", "P1 enter"}},
        {false, "C1", {"P1 exit", "Box enter", "C1 enter"}},
        {false, "C2", {"C1 exit", "C2 enter"}},
        {false, "GL", {"C2 exit", "Box exit", "GL enter"}},
        {false, "P2", {"GL exit", "P2 enter"}},  // round again; Off and Gone were skipped
        {true, "GL", {"P2 exit", "GL enter"}},
        {true, "C2", {"GL exit", "Box enter", "C2 enter"}},
        {true, "C1", {"C2 exit", "C1 enter"}},
        {true, "P1", {"C1 exit", "Box exit", "P1 enter"}},
        {true, "P2", {"P1 exit", "P2 enter"}},
    };
    for (const TabStep& step : steps) {
        in.Hold(step.shift ? unsigned{vcl::backends::kShiftDown} : 0u);
        in.Type(VK_TAB, U'\t');
        EXPECT_EQ(FocusedName(), step.focused);
        EXPECT_EQ(log.Take(), step.log) << "to " << step.focused;
    }
}

TEST_F(FocusTest, TabSkipsWhatCannotTakeTheFocusNow) {
    ShowQuietly();
    InputFeed in(form);
    box->SetVisible(false);  // its children with it
    p1->SetEnabled(false);
    in.Type(VK_TAB, U'\t');
    EXPECT_EQ(FocusedName(), "GL");
    off->SetEnabled(true);
    gone->SetVisible(true);
    in.Type(VK_TAB, U'\t');
    in.Type(VK_TAB, U'\t');
    EXPECT_EQ(FocusedName(), "Off");
    in.Type(VK_TAB, U'\t');
    EXPECT_EQ(FocusedName(), "Gone");
}

TEST_F(FocusTest, TabOrderChangesTheWayRound) {
    ShowQuietly();
    InputFeed in(form);
    gl->SetTabOrder(0);  // GL, P2, P1, ...
    in.Hold(vcl::backends::kShiftDown);
    in.Type(VK_TAB, U'\t');
    EXPECT_EQ(FocusedName(), "GL");
    std::vector<TWinControl*> order;
    form->GetTabOrderList(order);
    std::vector<std::string> names;
    for (TWinControl* c : order) names.push_back(c->Name());
    EXPECT_EQ(names, (Lines{"GL", "P2", "P1", "C1", "C2", "Off", "Gone"}));
}

TEST_F(FocusTest, ExitAndEnterClimbOnlyToTheCommonParent) {
    ShowQuietly();
    c1->SetFocus();
    EXPECT_EQ(log.Take(), (Lines{"P2 exit", "Box enter", "C1 enter"}));
    c2->SetFocus();
    EXPECT_EQ(log.Take(), (Lines{"C1 exit", "C2 enter"}));
    c2->SetFocus();
    EXPECT_TRUE(log.Take().empty());
    form->SetActiveControl(p1);
    EXPECT_EQ(log.Take(), (Lines{"C2 exit", "Box exit", "P1 enter"}));
    EXPECT_EQ(FocusedName(), "P1");
}

// A handler that moves the focus elsewhere ends the chain it runs in: P1 is never entered.
TEST_F(FocusTest, AnOnExitThatMovesTheFocusWins) {
    ShowQuietly();
    p2->SetOnExit([this](TObject*) {
        log.Add("P2 exit");
        gl->SetFocus();
    });
    p1->SetFocus();
    EXPECT_EQ(log.Take(), (Lines{"P2 exit", "GL enter"}));
    EXPECT_EQ(FocusedName(), "GL");
}

TEST_F(FocusTest, AClickFocusesATabStopControlBeforeItsMouseDown) {
    ShowQuietly();
    InputFeed in(form);
    c2->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, int, int) { log.Add("C2 down"); });
    gl->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, int, int) { log.Add("GL down"); });
    in.Click(c2, 5, 5);
    EXPECT_EQ(log.Take(), (Lines{"P2 exit", "Box enter", "C2 enter", "C2 down"}));
    in.Pause();
    in.Click(box, 150, 50);  // no TabStop: the focus stays
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(FocusedName(), "C2");
    in.Click(gl, 5, 5);
    EXPECT_EQ(log.Take(), (Lines{"C2 exit", "Box exit", "GL enter", "GL down"}));
    EXPECT_EQ(FocusedName(), "GL");
}

TEST_F(FocusTest, DisabledAndHiddenControlsCannotTakeTheFocus) {
    ShowQuietly();
    InputFeed in(form);
    EXPECT_FALSE(IsWindowEnabled(off->Handle()));  // made disabled: it takes no input at all
    EXPECT_TRUE(p1->CanFocus());
    for (TWinControl* c : std::initializer_list<TWinControl*>{off, gone}) {
        EXPECT_FALSE(c->CanFocus()) << c->Name();
        try {
            c->SetFocus();
            ADD_FAILURE() << c->Name() << " took the focus";
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), "Cannot focus a disabled or invisible window");
        }
        EXPECT_THROW(form->SetActiveControl(c), EInvalidOperation);
    }
    box->SetEnabled(false);
    EXPECT_FALSE(c1->CanFocus());  // a disabled parent
    in.Click(off, 5, 5);
    EXPECT_EQ(FocusedName(), "P2");
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(FocusTest, AHiddenFormHasNothingToFocus) {
    EXPECT_FALSE(p1->CanFocus());
    EXPECT_THROW(p1->SetFocus(), EInvalidOperation);
}

// The form takes the focus back (OnExit runs) and Tab goes on from the start.
TEST_F(FocusTest, DisablingOrHidingTheFocusedControlGivesTheFocusToTheForm) {
    ShowQuietly();
    InputFeed in(form);
    p2->SetEnabled(false);
    EXPECT_EQ(log.Take(), (Lines{"P2 exit"}));
    EXPECT_EQ(FocusedName(), "Form");
    in.Type(VK_TAB, U'\t');
    EXPECT_EQ(log.Take(), (Lines{"P1 enter"}));
    c1->SetFocus();
    log.Take();
    box->SetVisible(false);
    EXPECT_EQ(log.Take(), (Lines{"C1 exit", "Box exit"}));
    EXPECT_EQ(FocusedName(), "Form");
}

// A control freed while focused gets no OnExit and leaves nothing behind in the form.
TEST_F(FocusTest, FreeingTheFocusedControl) {
    ShowQuietly();
    InputFeed in(form);
    c1->SetFocus();
    log.Take();
    delete box;
    EXPECT_EQ(log.Take(), Lines{});
    EXPECT_EQ(form->ActiveControl(), nullptr);
    EXPECT_EQ(FocusedName(), "Form");
    in.Type(VK_TAB, U'\t');
    EXPECT_EQ(FocusedName(), "P2");
    EXPECT_EQ(log.Take(), (Lines{"P2 enter"}));
}

// Another form taking the keyboard deactivates this one without OnExit; coming back activates it
// with the same control focused again, and no OnEnter.
TEST_F(FocusTest, SwitchingFormsKeepsEachFormsFocusedControl) {
    ShowQuietly();
    c2->SetFocus();
    log.Take();
    TForm* other = new TForm(nullptr);
    other->SetOnActivate([this](TObject*) { log.Add("Other activate"); });
    other->Show();
    EXPECT_EQ(log.Take(), (Lines{"Form deactivate", "Other activate"}));
    EXPECT_FALSE(form->Active());
    EXPECT_EQ(Screen->ActiveForm(), other);
    EXPECT_EQ(form->ActiveControl(), c2);
    form->SetFocus();
    EXPECT_EQ(log.Take(), (Lines{"Form activate"}));
    EXPECT_EQ(FocusedName(), "C2");
    delete other;
}

}  // namespace
