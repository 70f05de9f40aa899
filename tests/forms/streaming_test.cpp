// Form files: a form's new published properties and events, and TTimer, written and read back in
// both encodings; a timer read from a file starts once the file is loaded.
#include <memory>

#include "app_fixture.hpp"

namespace {

// A form with two panels and a timer, its handlers in its method table.
TForm* MakeForm() {
    // The form is returned without components: the round trip adds the panels and the timer
    // itself, and a fresh form gets them from the file. The caller owns it.
    TForm* form = new TForm(nullptr);
    form->SetName("MainForm");
    for (const char* method : {"FormActivate", "FormDeactivate", "FormShow", "FormHide", "TimerTick"})
        form->DefineMethod<>(method, [](TObject*) {});
    // The types in angle brackets are the handler's parameters after the sender. Plain
    // notifications, as in the loop above, have none.
    form->DefineMethod<TCloseAction&>("FormClose", [](TObject*, TCloseAction&) {});
    form->DefineMethod<bool&>("FormCloseQuery", [](TObject*, bool&) {});
    form->DefineMethod<WORD&, TShiftState>("FormKeyDown", [](TObject*, WORD&, TShiftState) {});
    form->DefineMethod<WORD&, TShiftState>("FormKeyUp", [](TObject*, WORD&, TShiftState) {});
    form->DefineMethod<char&>("FormKeyPress", [](TObject*, char&) {});
    form->DefineMethod<TShiftState, int, TPoint, bool&>("FormMouseWheel",
                                                         [](TObject*, TShiftState, int, TPoint, bool&) {});
    return form;
}

// Re-publishing hands back the ancestor's own entry; a name no ancestor declares stops the class
// set-up with both names in the message.
TEST_F(AppTest, RepublishingAnInheritedPropertyChecksItsName) {
    TClass panel = TCustomPanel::StaticClass();
    // The addresses are compared, so an equal copy of the entry would not do.
    EXPECT_EQ(&panel->Republish("TPanel", "Caption"), panel->FindDeclared("Caption"));
    try {
        panel->Republish("TPanel", "Colour");
        FAIL() << "a misspelt property was re-published";
    } catch (const EPropertyError& e) {
        // The first name in the message is the one passed to Republish, the second that of the
        // class it was called on.
        EXPECT_STREQ(e.what(), "TPanel cannot publish Colour: neither TCustomPanel nor an ancestor declares it");
    }
}

// The position and size come early, then the form's other properties by alphabet, then its events
// by alphabet. The lists are compared whole, so a property added, removed or moved has to be
// changed here too. The round trip below expects its lines in this same order.
TEST_F(AppTest, TheFormsPublishedPropertiesInOrder) {
    std::vector<std::string> names;
    for (const TPropInfo* p : TForm::StaticClass()->PropList()) names.push_back(p->Name);
    EXPECT_EQ(names, (Lines{"Name", "Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint", "HelpContext",
                            "ActiveControl", "Caption", "ClientHeight", "ClientWidth", "Color", "Font", "KeyPreview",
                            "ParentColor", "Position", "Visible", "OnActivate", "OnClick", "OnClose", "OnCloseQuery",
                            "OnDeactivate", "OnHide", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseWheel",
                            "OnResize", "OnShow"}));
    names.clear();
    for (const TPropInfo* p : TTimer::StaticClass()->PropList()) names.push_back(p->Name);
    EXPECT_EQ(names, (Lines{"Name", "Tag", "Enabled", "Interval", "OnTimer"}));
}

TEST_F(AppTest, TheNewFormPropertiesAndATimerRoundTrip) {
    std::unique_ptr<TForm> form(MakeForm());
    form->SetCaption("Viewer");
    form->SetKeyPreview(true);
    form->SetPosition(poScreenCenter);
    auto* first = new TPanel(form.get());
    first->SetName("Panel1");
    first->SetParent(form.get());
    auto* second = new TPanel(form.get());
    second->SetName("Panel2");
    second->SetParent(form.get());
    // The file names Panel2 among the form's properties, ahead of the panel's own object, so the
    // reader can settle the reference only after it has read the panel.
    form->SetActiveControl(second);
    auto* timer = new TTimer(form.get());
    timer->SetName("Timer1");
    timer->SetInterval(250);
    auto bind = [&](auto& event, const char* name) { ASSERT_TRUE(form->FindMethod(name, event)) << name; };
    // Binds the form's method Name and sets it through Set, a setter of the form's events.
    auto bindSet = [&](auto set, auto event, const char* name) {
        // FindMethod fills the event, which came in empty and serves to give the type. A failed
        // assertion leaves only the lambda: the setter is skipped and the test goes on.
        ASSERT_TRUE(form->FindMethod(name, event)) << name;
        (form.get()->*set)(event);
    };
    bindSet(&TForm::SetOnActivate, TNotifyEvent(), "FormActivate");
    bindSet(&TForm::SetOnClose, TCloseEvent(), "FormClose");
    bindSet(&TForm::SetOnCloseQuery, TCloseQueryEvent(), "FormCloseQuery");
    bindSet(&TForm::SetOnDeactivate, TNotifyEvent(), "FormDeactivate");
    bindSet(&TForm::SetOnHide, TNotifyEvent(), "FormHide");
    bindSet(&TForm::SetOnKeyDown, TKeyEvent(), "FormKeyDown");
    bindSet(&TForm::SetOnKeyPress, TKeyPressEvent(), "FormKeyPress");
    bindSet(&TForm::SetOnKeyUp, TKeyEvent(), "FormKeyUp");
    bindSet(&TForm::SetOnMouseWheel, TMouseWheelEvent(), "FormMouseWheel");
    bindSet(&TForm::SetOnShow, TNotifyEvent(), "FormShow");
    // The timer's event is bound in two steps, because bindSet calls its setter on the form.
    TNotifyEvent tick;
    bind(tick, "TimerTick");
    timer->SetOnTimer(tick);

    std::string text = WriteComponentToString(form.get());
    // The timer's block is given whole, which shows that Enabled is not written while it is True,
    // its default. Interval is written because 250 differs from the default of 1000.
    const char* const kFormLines[] = {
        "  ActiveControl = Panel2\n", "  Caption = 'Viewer'\n", "  KeyPreview = True\n",
        "  Position = poScreenCenter\n", "  OnActivate = FormActivate\n", "  OnClose = FormClose\n",
        "  OnCloseQuery = FormCloseQuery\n", "  OnDeactivate = FormDeactivate\n", "  OnHide = FormHide\n",
        "  OnKeyDown = FormKeyDown\n", "  OnKeyPress = FormKeyPress\n", "  OnKeyUp = FormKeyUp\n",
        "  OnMouseWheel = FormMouseWheel\n", "  OnShow = FormShow\n",
        "  object Timer1: TTimer\n    Interval = 250\n    OnTimer = TimerTick\n  end\n"};
    std::size_t at = 0;
    for (const char* line : kFormLines) {  // each there, in this order
        std::size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "in\n" << text;
        // The search resumes from the last line found. A missing line leaves the position alone,
        // so the lines after it are still judged by themselves.
        if (found != std::string::npos) at = found;
    }

    for (TFormFileEncoding encoding : {ffText, ffBinary}) {
        // The fresh form needs the same method table, since the file carries only the handlers'
        // names.
        std::unique_ptr<TForm> back(MakeForm());
        ReadComponentFromString(WriteComponentToString(form.get(), encoding), back.get());
        EXPECT_EQ(back->Caption(), "Viewer");
        EXPECT_TRUE(back->KeyPreview());
        EXPECT_EQ(back->Position(), poScreenCenter);
        ASSERT_NE(back->ActiveControl(), nullptr);
        // Compared by name, as the form read back has a Panel2 of its own and not the object set
        // above.
        EXPECT_EQ(back->ActiveControl()->Name(), "Panel2");
        EXPECT_EQ(back->OnCloseQuery().MethodName(), "FormCloseQuery");
        EXPECT_EQ(back->OnKeyPress().MethodName(), "FormKeyPress");
        EXPECT_EQ(back->OnMouseWheel().MethodName(), "FormMouseWheel");
        auto* backTimer = dynamic_cast<TTimer*>(back->FindComponent("Timer1"));
        ASSERT_NE(backTimer, nullptr);
        EXPECT_EQ(backTimer->Interval(), 250u);
        // Nothing in the file says so; the timer read back must have kept its default.
        EXPECT_TRUE(backTimer->Enabled());
        EXPECT_EQ(backTimer->OnTimer().MethodName(), "TimerTick");
        // Both encodings must lead to the same text, which covers the events that have no check of
        // their own above.
        EXPECT_EQ(WriteComponentToString(back.get()), text);
    }
}

TEST_F(AppTest, ATimerFromAFormFileTicksOnceLoaded) {
    std::unique_ptr<TForm> form(new TForm(nullptr));
    int ticks = 0;
    // Defined before reading, so that OnTimer = Tick can be resolved. Both timers name this
    // handler, and the count does not tell them apart.
    form->DefineMethod<>("Tick", [&](TObject*) { ++ticks; });
    ReadComponentFromString("object Form1: TForm\n"
                            "  object Timer1: TTimer\n"
                            "    Interval = 1\n"
                            "    OnTimer = Tick\n"
                            "  end\n"
                            "  object Timer2: TTimer\n"
                            "    Enabled = False\n"
                            "    Interval = 1\n"
                            "    OnTimer = Tick\n"
                            "  end\n"
                            "end\n",
                            form.get());
    auto* off = dynamic_cast<TTimer*>(form->FindComponent("Timer2"));
    ASSERT_NE(off, nullptr);
    // Timer2 differs from Timer1 only in its name and this property, so the ticks awaited next are
    // left to Timer1. They arrive as messages are handled, and the loop goes on until three have
    // been counted.
    EXPECT_FALSE(off->Enabled());
    while (ticks < 3) Application->HandleMessage();
}

}  // namespace
