// The mouse cursor: each control's Cursor while the mouse is over it (crDefault: its parent's),
// Screen->Cursor over all of them while it is not crDefault, shown at once when either changes,
// and the standard shapes behind the TCursor values.
#include <gtest/gtest.h>

#include <vcl/ExtCtrls.hpp>
#include <vcl/Forms.hpp>

#include "support/input_feed.hpp"

using namespace vcl;

namespace {

using testsupport::InputFeed;

HCURSOR Standard(LPCSTR id) { return LoadCursorA(nullptr, id); }

TEST(Cursors, TheStandardShapeOfEachCursorValue) {
    struct Shape {
        TCursor cursor;
        LPCSTR id;
    };
    const Shape shapes[] = {
        {crDefault, IDC_ARROW},    {crArrow, IDC_ARROW},       {crCross, IDC_CROSS},     {crIBeam, IDC_IBEAM},
        {crSizeNESW, IDC_SIZENESW}, {crSizeNS, IDC_SIZENS},    {crSizeNWSE, IDC_SIZENWSE}, {crSizeWE, IDC_SIZEWE},
        {crSizeAll, IDC_SIZEALL},  {crUpArrow, IDC_UPARROW},   {crHourGlass, IDC_WAIT},  {crDrag, IDC_ARROW},
        {crNoDrop, IDC_NO},        {crMultiDrag, IDC_ARROW},   {crHSplit, IDC_SIZEWE},   {crVSplit, IDC_SIZENS},
        {crSQLWait, IDC_WAIT},     {crNo, IDC_NO},             {crAppStart, IDC_APPSTARTING}, {crHelp, IDC_HELP},
        {crHandPoint, IDC_HAND},   {static_cast<TCursor>(42), IDC_ARROW},
    };
    for (const Shape& s : shapes) {
        EXPECT_NE(Standard(s.id), nullptr);
        EXPECT_EQ(Screen->Cursors(s.cursor), Standard(s.id)) << "cursor " << s.cursor;
    }
    EXPECT_EQ(Screen->Cursors(crNone), nullptr);  // no pointer at all
}

// A form with crCross holding panel Inner (crDefault) and panel Hand (crHandPoint).
class CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = new TForm(nullptr);
        form->SetBounds(30, 20, 200, 100);
        form->SetCursor(crCross);
        inner = new TPanel(form);
        inner->SetParent(form);
        inner->SetBounds(0, 0, 80, 40);
        hand = new TPanel(form);
        hand->SetParent(form);
        hand->SetBounds(100, 0, 80, 40);
        hand->SetCursor(crHandPoint);
        form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override {
        Screen->SetCursor(crDefault);
        delete form;
    }

    TForm* form = nullptr;
    TPanel* inner = nullptr;
    TPanel* hand = nullptr;
};

TEST_F(CursorTest, EachControlShowsItsOwnOrItsParents) {
    InputFeed in(form);
    in.Move(hand, 5, 5);
    EXPECT_EQ(GetCursor(), Standard(IDC_HAND));
    in.Move(inner, 5, 5);
    EXPECT_EQ(GetCursor(), Standard(IDC_CROSS));
    form->SetCursor(crDefault);
    in.Move(inner, 6, 6);
    EXPECT_EQ(GetCursor(), Standard(IDC_ARROW));  // nobody chose: the window class's arrow
}

TEST_F(CursorTest, ChangingTheCursorUnderTheMouseShowsAtOnce) {
    InputFeed in(form);
    in.Move(hand, 5, 5);
    hand->SetCursor(crIBeam);
    EXPECT_EQ(GetCursor(), Standard(IDC_IBEAM));
    inner->SetCursor(crSizeAll);  // not under the mouse: nothing changes
    EXPECT_EQ(GetCursor(), Standard(IDC_IBEAM));
}

TEST_F(CursorTest, TheScreensCursorOverridesEveryControlsUntilDefault) {
    InputFeed in(form);
    in.Move(hand, 5, 5);
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    EXPECT_EQ(GetCursor(), Standard(IDC_WAIT));
    in.Move(inner, 5, 5);
    EXPECT_EQ(GetCursor(), Standard(IDC_WAIT));
    Screen->SetCursor(crNone);
    EXPECT_EQ(GetCursor(), nullptr);  // hidden
    Screen->SetCursor(crDefault);
    EXPECT_EQ(GetCursor(), Standard(IDC_CROSS));
}

}  // namespace
