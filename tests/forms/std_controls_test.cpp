// The standard controls in form files: each read from text as the writer writes it, written back
// to the same text, and through the binary encoding back to it again; the values read are the
// ones in the file; the defaults are not written.
#include <functional>
#include <memory>

#include <vcl/StdCtrls.hpp>

#include "app_fixture.hpp"

namespace {

// Reads standard controls from form-file text and checks that nothing is lost or added on the way
// back. Each case pairs one object's text with a check on the component made from it. The round
// trip joins the texts into one form, looks for each text unchanged in the written result, then
// passes that form through both encodings into fresh forms, where component i is handed to check
// i. The order of the table is therefore the order of the components. A second test builds
// controls in code and looks for property lines that must be absent.
struct ControlCase {
    const char* name;
    const char* text;  // the control's object in a form file, as written
    std::function<void(TComponent*)> check;
};

// The case texts name these handlers, so they have to be in the method table before a form is
// read. They do nothing because the checks compare only the names. The caller owns the form.
TForm* MakeForm() {
    TForm* form = new TForm(nullptr);
    form->DefineMethod<>("Clicked", [](TObject*) {});
    form->DefineMethod<>("Changed", [](TObject*) {});
    return form;
}

// A case must be spelt exactly as the writer puts it, indentation and property order included,
// with defaults left out. Names and tab orders are shared by one form: the tab orders run from 0
// to 4, but not in file order, as Button1 has 1 and is read before Edit1, which has 0.
const ControlCase kCases[] = {
    {"Label",
     "  object Label1: TLabel\n"
     "    Left = 8\n    Top = 8\n    Width = 120\n    Height = 30\n"
     "    Alignment = taCenter\n    AutoSize = False\n    Caption = '&Name of it'\n    FocusControl = Edit1\n"
     "    ShowAccelChar = False\n    Transparent = True\n    WordWrap = True\n  end\n",
     [](TComponent* c) {
         auto* l = dynamic_cast<TLabel*>(c);
         ASSERT_NE(l, nullptr);
         EXPECT_EQ(l->Alignment(), taCenter);
         EXPECT_FALSE(l->AutoSize());
         EXPECT_TRUE(l->WordWrap() && l->Transparent() && !l->ShowAccelChar());
         // The assertion guards the call on the next line; a failed one leaves only this lambda.
         ASSERT_NE(l->FocusControl(), nullptr);
         EXPECT_EQ(l->FocusControl()->Name(), "Edit1");
         EXPECT_EQ(l->Width(), 120);
     }},
    {"Button",
     "  object Button1: TButton\n"
     "    Left = 8\n    Top = 40\n    Width = 75\n    Height = 25\n"
     "    Cancel = True\n    Caption = 'Close'\n    Default = True\n    ModalResult = 2\n    TabOrder = 1\n"
     "    TabStop = False\n    OnClick = Clicked\n  end\n",
     [](TComponent* c) {
         auto* b = dynamic_cast<TButton*>(c);
         ASSERT_NE(b, nullptr);
         EXPECT_TRUE(b->Cancel() && b->Default());
         // The text holds the number 2, which has to equal mrCancel.
         EXPECT_EQ(b->ModalResult(), mrCancel);
         EXPECT_FALSE(b->TabStop());
         EXPECT_EQ(b->OnClick().MethodName(), "Clicked");
     }},
    {"CheckedBox",
     "  object CheckBox1: TCheckBox\n"
     "    Left = 8\n    Top = 70\n    Width = 97\n    Height = 17\n"
     "    Caption = 'Animate'\n    Checked = True\n    TabOrder = 2\n    OnClick = Clicked\n  end\n",
     [](TComponent* c) {
         auto* b = dynamic_cast<TCheckBox*>(c);
         ASSERT_NE(b, nullptr);
         // The text has Checked = True and no State line, yet the state must follow from it. The
         // grayed box below is the reverse, with State and no Checked line.
         EXPECT_EQ(b->State(), cbChecked);
     }},
    {"GrayedBox",
     "  object CheckBox2: TCheckBox\n"
     "    Left = 8\n    Top = 90\n    Width = 97\n    Height = 17\n"
     "    AllowGrayed = True\n    State = cbGrayed\n    TabOrder = 3\n  end\n",
     [](TComponent* c) {
         auto* b = dynamic_cast<TCheckBox*>(c);
         ASSERT_NE(b, nullptr);
         EXPECT_TRUE(b->AllowGrayed());
         EXPECT_EQ(b->State(), cbGrayed);
     }},
    {"Edit",
     "  object Edit1: TEdit\n"
     "    Left = 8\n    Top = 110\n    Width = 121\n    Height = 21\n"
     "    AutoSelect = False\n    BorderStyle = bsNone\n    MaxLength = 12\n    PasswordChar = '*'\n"
     "    ReadOnly = True\n    TabOrder = 0\n    Text = 'secret'\n    OnChange = Changed\n  end\n",
     [](TComponent* c) {
         auto* e = dynamic_cast<TEdit*>(c);
         ASSERT_NE(e, nullptr);
         // The password character does not alter what is stored: the file holds the text itself.
         EXPECT_EQ(e->Text(), "secret");
         EXPECT_EQ(e->PasswordChar(), '*');
         EXPECT_EQ(e->MaxLength(), 12);
         EXPECT_TRUE(e->ReadOnly());
         EXPECT_FALSE(e->AutoSelect());
         EXPECT_EQ(e->BorderStyle(), bsNone);
         EXPECT_EQ(e->OnChange().MethodName(), "Changed");
     }},
    {"Panel",
     "  object Panel1: TPanel\n"
     "    Left = 140\n    Top = 8\n    Width = 185\n    Height = 41\n"
     "    BevelInner = bvLowered\n    BevelWidth = 2\n    BorderStyle = bsSingle\n    Caption = 'Tools'\n"
     "    TabOrder = 4\n  end\n",
     [](TComponent* c) {
         auto* p = dynamic_cast<TPanel*>(c);
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->BevelInner(), bvLowered);
         EXPECT_EQ(p->BevelWidth(), 2);
         EXPECT_EQ(p->Caption(), "Tools");
     }},
};

// All of the controls on one form, so that the label's FocusControl finds the edit after it.
TEST_F(AppTest, StandardControlsRoundTripInFormFiles) {
    std::string text = "object Form1: TForm\n";
    for (const ControlCase& c : kCases) text += c.text;
    text += "end\n";
    std::unique_ptr<TForm> form(MakeForm());
    ReadComponentFromString(text, form.get());
    const std::string written = WriteComponentToString(form.get());
    for (const ControlCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The whole block is searched for, from its object line to its end, so an extra, missing
        // or moved property inside it fails here.
        EXPECT_NE(written.find(c.text), std::string::npos) << written;
    }
    for (TFormFileEncoding encoding : {ffText, ffBinary}) {
        std::unique_ptr<TForm> back(MakeForm());
        ReadComponentFromString(WriteComponentToString(form.get(), encoding), back.get());
        for (int i = 0; i < back->ComponentCount(); ++i) {
            SCOPED_TRACE(kCases[i].name);
            // The check casts from TComponent, so a component of another class is reported by its
            // assertion.
            kCases[i].check(back->Components(i));
        }
        // This also covers what the checks leave out, such as Left and Top, and a component lost
        // on the way, which would only shorten the loop above.
        EXPECT_EQ(WriteComponentToString(back.get()), written);
    }
}

// New controls write nothing but their place: every other property is at its default.
TEST_F(AppTest, NewStandardControlsWriteOnlyTheirPlace) {
    std::unique_ptr<TForm> form(MakeForm());
    form->SetName("Form1");
    TControl* made[] = {new TLabel(form.get()), new TButton(form.get()), new TCheckBox(form.get()),
                        new TEdit(form.get())};
    const char* const kNames[] = {"Label1", "Button1", "CheckBox1", "Edit1"};
    for (int i = 0; i < 4; ++i) {
        made[i]->SetName(kNames[i]);
        made[i]->SetParent(form.get());
    }
    const std::string text = WriteComponentToString(form.get());
    for (const char* name : {"Caption", "Text", "AutoSize", "Default", "Checked", "State", "TabStop", "MaxLength",
                             "PasswordChar", "ParentColor", "Color"}) {
        // Starting at the first control passes over the form's own properties.
        const std::size_t first = text.find("object Label1");
        // The four spaces and the equals sign make this match a whole property name at the
        // controls' depth: the pattern for Color is not found in a ParentColor line.
        EXPECT_EQ(text.find(std::string("    ") + name + " =", first), std::string::npos) << name << " in\n" << text;
    }
}

}  // namespace
