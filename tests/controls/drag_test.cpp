// Drag and drop within the program, through the win32 layer's real input translation: the events
// of a drag in the framework's order, Accept deciding the drop and the cursor, the threshold of a
// dmAutomatic press, Escape and EndDrag(false) ending with no target, BeginDrag from a handler.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <OpenGL.h>
#include <vcl/ExtCtrls.hpp>
#include <vcl/Forms.hpp>

#include "support/event_log.hpp"
#include "support/input_feed.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

using testsupport::EventLog;
using testsupport::InputFeed;
using Lines = std::vector<std::string>;

const char* StateText(TDragState s) { return s == dsDragEnter ? "enter" : s == dsDragLeave ? "leave" : "move"; }

std::string NameOf(TObject* o) {
    if (!o) return "nil";
    auto* c = dynamic_cast<TComponent*>(o);
    return c ? std::string(c->Name()) : std::string(o->ClassName());
}

// A form holding source A (a TOpenGL, dmAutomatic) at (10, 10) and panels B at (100, 10) and C at
// (190, 10), each 80 x 40, on panel Box. B accepts a drop left of its x = 40; C never accepts; A
// refuses itself; Box has no OnDragOver at all.
class DragFixture {
public:
    DragFixture() {
        form = new TForm(nullptr);
        form->SetName("Form");
        form->SetBounds(50, 50, 300, 100);
        form->SetKeyPreview(true);
        box = Add<TPanel>("Box", form, 0, 0, 300, 100);
        a = Add<TOpenGL>("A", box, 10, 10, 80, 40);
        b = Add<TPanel>("B", box, 100, 10, 80, 40);
        c = Add<TPanel>("C", box, 190, 10, 80, 40);
        a->SetDragMode(dmAutomatic);
        Target(a, [](int) { return false; });
        Target(b, [](int x) { return x < 40; });
        Target(c, [](int) { return false; });
        a->SetOnStartDrag([this](TObject*, TDragObject*&) { log.Add("A startdrag"); });
        a->SetOnEndDrag([this](TObject*, TObject* target, int x, int y) {
            log.Add("A end " + NameOf(target) + " " + EventLog::Point(x, y));
        });
        a->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, int x, int y) {
            log.Add("A down " + EventLog::Point(x, y));
            if (onDown) onDown();
        });
        a->SetOnClick([this](TObject*) { log.Add("A click"); });
        form->SetOnKeyDown([this](TObject*, WORD& key, TShiftState) { log.Add("Form keydown " + std::to_string(key)); });
        form->Show();
        Application->ProcessMessages();
    }
    ~DragFixture() { delete form; }

    TForm* form;
    TPanel* box;
    TOpenGL* a;
    TPanel *b, *c;
    EventLog log;
    std::function<void()> onDown;

private:
    template <class C>
    C* Add(const char* name, TWinControl* parent, int x, int y, int w, int h) {
        C* control = new C(form);
        control->SetName(name);
        control->SetParent(parent);
        control->SetBounds(x, y, w, h);
        return control;
    }

    void Target(TControl* t, std::function<bool(int)> accepts) {
        std::string n = t->Name();
        t->SetOnDragOver([this, n, accepts](TObject*, TObject* source, int x, int y, TDragState s, bool& accept) {
            log.Add(n + " " + StateText(s) + " " + EventLog::Point(x, y) + " from " + NameOf(source));
            accept = accepts(x);
        });
        t->SetOnDragDrop([this, n](TObject*, TObject* source, int x, int y) {
            log.Add(n + " drop " + EventLog::Point(x, y) + " from " + NameOf(source));
        });
    }
};

struct DragCase {
    const char* name;
    std::function<void(DragFixture&, InputFeed&)> act;
    Lines expected;
};

const DragCase kDragCases[] = {
    // The press is the drag's, not A's: no MouseDown, no click; the enter comes with a move.
    {"DropOnAnAcceptingControl",
     [](DragFixture& f, InputFeed& in) {
         in.Press(f.a, 10, 10);
         in.Move(f.b, 5, 5);
         in.Move(f.b, 6, 7);
         in.Release(f.b, 6, 7);
     },
     {"A startdrag", "B enter 5,5 from A", "B move 5,5 from A", "B move 6,7 from A", "B leave 6,7 from A",
      "B drop 6,7 from A", "A end B 6,7"}},
    {"ThresholdNotPassedIsNoDrag",
     [](DragFixture& f, InputFeed& in) {
         in.Press(f.a, 10, 10);
         in.Move(f.a, 14, 6);
         in.Release(f.a, 14, 6);
     },
     {"A startdrag", "A end nil 0,0"}},
    {"FivePixelsStartTheDrag",
     [](DragFixture& f, InputFeed& in) {
         in.Press(f.a, 10, 10);
         in.Move(f.a, 10, 15);
         in.Release(f.a, 10, 15);
     },
     {"A startdrag", "A enter 10,15 from A", "A move 10,15 from A", "A leave 10,15 from A", "A end nil 0,0"}},
    // B accepts at x 5, not at x 50: the last move's answer decides.
    {"TheLastAcceptDecides",
     [](DragFixture& f, InputFeed& in) {
         in.Press(f.a, 10, 10);
         in.Move(f.b, 5, 5);
         in.Move(f.b, 50, 5);
         in.Release(f.b, 50, 5);
     },
     {"A startdrag", "B enter 5,5 from A", "B move 5,5 from A", "B move 50,5 from A", "B leave 50,5 from A",
      "A end nil 0,0"}},
    {"GoingFromOneControlToAnother",
     [](DragFixture& f, InputFeed& in) {
         in.Press(f.a, 10, 10);
         in.Move(f.c, 5, 5);
         in.Move(f.box, 185, 20);  // between B and C: Box, which has no OnDragOver
         in.Move(f.b, 8, 9);
         in.Release(f.b, 8, 9);
     },
     {"A startdrag", "C enter 5,5 from A", "C move 5,5 from A", "C leave -5,10 from A", "B enter 8,9 from A",
      "B move 8,9 from A", "B leave 8,9 from A", "B drop 8,9 from A", "A end B 8,9"}},
    {"EscapeCancelsAndReachesNoControl",
     [](DragFixture& f, InputFeed& in) {
         in.Press(f.a, 10, 10);
         in.Move(f.b, 5, 5);
         in.Type(VK_ESCAPE);
         in.Move(f.b, 6, 6);
         in.Release(f.b, 6, 6);
     },
     {"A startdrag", "B enter 5,5 from A", "B move 5,5 from A", "B leave 5,5 from A", "A end nil 0,0"}},
    {"EndDragFromCodeDrops",
     [](DragFixture& f, InputFeed& in) {
         in.Press(f.a, 10, 10);
         in.Move(f.b, 5, 5);
         f.a->EndDrag(true);
         in.Release(f.b, 5, 5);
     },
     {"A startdrag", "B enter 5,5 from A", "B move 5,5 from A", "B leave 5,5 from A", "B drop 5,5 from A",
      "A end B 5,5"}},
    {"EndDragFalseCancels",
     [](DragFixture& f, InputFeed& in) {
         in.Press(f.a, 10, 10);
         in.Move(f.b, 5, 5);
         f.a->EndDrag(false);
     },
     {"A startdrag", "B enter 5,5 from A", "B move 5,5 from A", "B leave 5,5 from A", "A end nil 0,0"}},
    // A dmManual control dragged from its OnMouseDown: at once, so the control under the pointer
    // (A itself) hears of it before any move; the release is no click.
    {"BeginDragImmediateFromMouseDown",
     [](DragFixture& f, InputFeed& in) {
         f.a->SetDragMode(dmManual);
         f.onDown = [&f] { f.a->BeginDrag(true); };
         in.Press(f.a, 20, 20);
         in.Move(f.b, 5, 5);
         in.Release(f.b, 5, 5);
         in.Click(f.a, 20, 20);  // the drag is over: a plain press again (and a new drag)
         f.a->EndDrag(false);
     },
     {"A down 20,20", "A startdrag", "A enter 20,20 from A", "A move 20,20 from A", "A leave 95,5 from A",
      "B enter 5,5 from A", "B move 5,5 from A", "B leave 5,5 from A", "B drop 5,5 from A", "A end B 5,5",
      "A down 20,20", "A startdrag", "A enter 20,20 from A", "A move 20,20 from A", "A leave 20,20 from A",
      "A end nil 0,0"}},
};

class DragSequence : public ::testing::TestWithParam<int> {};

TEST_P(DragSequence, EventsInTheFrameworksOrder) {
    const DragCase& c = kDragCases[GetParam()];
    DragFixture f;
    InputFeed in(f.form);
    c.act(f, in);
    EXPECT_EQ(f.log.Take(), c.expected) << c.name;
    EXPECT_FALSE(f.a->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragSequence, ::testing::Range(0, static_cast<int>(std::size(kDragCases))),
                         [](const ::testing::TestParamInfo<int>& info) { return kDragCases[info.param].name; });

// The cursor: the source's DragCursor where the drop is accepted, crNoDrop elsewhere, and the
// controls' own cursors again once the drag is over.
TEST(DragCursor, FollowsTheAnswerOfTheControlUnderThePointer) {
    DragFixture f;
    InputFeed in(f.form);
    f.a->SetDragCursor(crHandPoint);
    in.Press(f.a, 10, 10);
    EXPECT_TRUE(f.a->Dragging());
    EXPECT_EQ(GetCapture(), f.a->Handle());
    in.Move(f.b, 5, 5);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crHandPoint));
    in.Move(f.b, 50, 5);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crNoDrop));
    in.Move(f.c, 5, 5);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crNoDrop));
    in.Move(f.b, 5, 5);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crHandPoint));
    in.Release(f.b, 5, 5);
    f.b->SetCursor(crCross);
    in.Move(f.b, 6, 6);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crCross));
}

// A drag object of the program's own from OnStartDrag is what the targets see as Source, and its
// Finished hears the end; the program keeps it.
TEST(DragObjects, OnStartDragMaySupplyTheDragObject) {
    struct Parcel : TDragObject {
        std::vector<std::string>* log;
        void Finished(TObject* target, int x, int y, bool accepted) override {
            log->push_back("finished " + NameOf(target) + " " + EventLog::Point(x, y) + (accepted ? " taken" : ""));
        }
    } parcel;
    std::vector<std::string> finished;
    parcel.log = &finished;
    DragFixture f;
    f.a->SetOnStartDrag([&parcel](TObject*, TDragObject*& object) { object = &parcel; });
    TObject* seen = nullptr;
    f.b->SetOnDragDrop([&seen](TObject*, TObject* source, int, int) { seen = source; });
    InputFeed in(f.form);
    in.Press(f.a, 10, 10);
    in.Move(f.b, 5, 5);
    in.Release(f.b, 5, 5);
    EXPECT_EQ(seen, &parcel);
    EXPECT_EQ(finished, (Lines{"finished B 5,5 taken"}));
}

// A source destroyed in the middle of its drag cancels it as its window goes (the target hears
// the leave, the source its end while still whole), and nothing follows; a form cannot be dragged.
TEST(DragObjects, ASourceGoingAwayCancelsItsDrag) {
    DragFixture f;
    InputFeed in(f.form);
    in.Press(f.a, 10, 10);
    in.Move(f.b, 5, 5);
    f.log.Take();
    delete f.a;
    EXPECT_EQ(f.log.Take(), (Lines{"B leave 5,5 from A", "A end nil 0,0"}));
    in.Move(f.b, 6, 6);
    in.Release(f.b, 6, 6);
    EXPECT_EQ(f.log.Take(), Lines{});
    EXPECT_THROW(f.form->BeginDrag(true), EInvalidOperation);
}

}  // namespace
