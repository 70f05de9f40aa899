// A control's Font and ParentFont, and fonts in form files as the framework writes them.
#include <memory>
#include <string>

#include "app_fixture.hpp"

namespace {

TForm* MakeForm() { return new TForm(nullptr); }

// A form with a panel that has a font of its own and a panel inside it that follows its parent.
struct FontForm {
    std::unique_ptr<TForm> form;
    TPanel* own;
    TPanel* inner;
    explicit FontForm(TForm* f) : form(f) {
        form->SetName("Form1");
        own = new TPanel(form.get());
        own->SetName("Own");
        own->SetParent(form.get());
        own->Font()->SetName("Courier New");
        own->Font()->SetHeight(-13);
        own->Font()->SetStyle({fsBold, fsItalic});
        own->Font()->SetColor(clMaroon);
        own->Font()->SetCharset(RUSSIAN_CHARSET_FOR_TEST);
        inner = new TPanel(form.get());
        inner->SetName("Inner");
        inner->SetParent(own);
    }
    static constexpr TFontCharset RUSSIAN_CHARSET_FOR_TEST = 204;
};

}  // namespace

// ParentFont takes the parent's font and follows its changes; setting the font clears it, and
// setting ParentFont again takes the parent's once more.
TEST_F(AppTest, ParentFontFollowsTheParentUntilTheFontIsSet) {
    FontForm f(MakeForm());
    EXPECT_FALSE(f.own->ParentFont());
    EXPECT_TRUE(f.inner->ParentFont());
    EXPECT_TRUE(f.inner->Font()->Equals(*f.own->Font()));

    f.own->Font()->SetHeight(-20);  // followed, and ParentFont stays
    EXPECT_EQ(f.inner->Font()->Height(), -20);
    EXPECT_TRUE(f.inner->ParentFont());

    f.form->Font()->SetName("DejaVu Serif");  // the panel has its own: neither follows
    EXPECT_EQ(f.own->Font()->Name(), "Courier New");
    EXPECT_EQ(f.inner->Font()->Name(), "Courier New");

    f.inner->Font()->SetStyle({});  // its own now
    EXPECT_FALSE(f.inner->ParentFont());
    f.own->Font()->SetHeight(-30);
    EXPECT_EQ(f.inner->Font()->Height(), -20);

    TFont big;
    big.SetHeight(-40);
    f.own->SetFont(&big);  // assigning a font clears ParentFont too
    EXPECT_FALSE(f.own->ParentFont());
    EXPECT_EQ(f.own->Font()->Height(), -40);

    f.inner->SetParentFont(true);
    EXPECT_TRUE(f.inner->Font()->Equals(*f.own->Font()));
    f.own->SetParentFont(true);  // and down the line: the form's font reaches both
    EXPECT_EQ(f.own->Font()->Name(), "DejaVu Serif");
    EXPECT_EQ(f.inner->Font()->Name(), "DejaVu Serif");
    EXPECT_TRUE(f.inner->ParentFont());

    auto* moved = new TPanel(f.form.get());  // a new child takes the font of where it lands
    moved->SetParent(f.form.get());
    EXPECT_TRUE(moved->Font()->Equals(*f.form->Font()));
}

// The form's font (it has no parent: always its own) and a control's own font are written as
// dotted sub-properties in the framework's order; a control with ParentFont writes none; both
// encodings read back the same fonts.
TEST_F(AppTest, FontsRoundTripInFormFiles) {
    FontForm f(MakeForm());
    const std::string text = WriteComponentToString(f.form.get());
    const char* const kFormFont =
        "  Font.Charset = DEFAULT_CHARSET\n"
        "  Font.Color = clWindowText\n"
        "  Font.Height = -11\n"
        "  Font.Name = 'MS Sans Serif'\n"
        "  Font.Style = []\n";
    const char* const kPanelFont =
        "    Font.Charset = RUSSIAN_CHARSET\n"
        "    Font.Color = clMaroon\n"
        "    Font.Height = -13\n"
        "    Font.Name = 'Courier New'\n"
        "    Font.Style = [fsBold, fsItalic]\n"
        "    ParentFont = False\n";
    EXPECT_NE(text.find(kFormFont), std::string::npos) << text;
    EXPECT_NE(text.find(kPanelFont), std::string::npos) << text;
    const std::size_t inner = text.find("object Inner");
    ASSERT_NE(inner, std::string::npos);
    EXPECT_EQ(text.find("Font", inner), std::string::npos) << text;

    for (TFormFileEncoding encoding : {ffText, ffBinary}) {
        std::unique_ptr<TForm> back(MakeForm());
        ReadComponentFromString(WriteComponentToString(f.form.get(), encoding), back.get());
        auto* own = dynamic_cast<TPanel*>(back->FindComponent("Own"));
        auto* in = dynamic_cast<TPanel*>(back->FindComponent("Inner"));
        ASSERT_TRUE(own && in);
        EXPECT_TRUE(own->Font()->Equals(*f.own->Font())) << encoding;
        EXPECT_FALSE(own->ParentFont());
        EXPECT_TRUE(in->ParentFont());
        EXPECT_TRUE(in->Font()->Equals(*own->Font())) << encoding;
        EXPECT_EQ(WriteComponentToString(back.get()), text);
    }
}

// A form file's font in Size terms, and the errors: an unknown sub-property, and a value of the
// wrong kind, named by their dotted path.
TEST_F(AppTest, FontPropertiesReadFromText) {
    std::unique_ptr<TForm> form(MakeForm());
    ReadComponentFromString("object Form1: TForm\n  Font.Size = 12\n  Font.Pitch = fpFixed\nend\n", form.get());
    EXPECT_EQ(form->Font()->Height(), -16);
    EXPECT_EQ(form->Font()->Pitch(), fpFixed);
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"  Font.Weight = 3\n", "Form1.Font.Weight: property Font.Weight does not exist"},
        {"  Font.Style = 3\n", "Form1.Font.Style: invalid property value"},
        {"  Font = nil\n", "Form1.Font: invalid property value"},
        {"  Font.Charset = 300\n", "Form1.Font.Charset: 300 is out of range"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TForm> bad(MakeForm());
        try {
            ReadComponentFromString(std::string("object Form1: TForm\n") + c.line + "end\n", bad.get());
            ADD_FAILURE() << c.line;
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.Message()).find(c.message), std::string::npos) << e.Message();
        }
    }
}
