// The real form files in the shared test data: each must read, convert to binary and back to the
// same tree, and come out of the text writer byte for byte as it went in. All four match the
// writer's layout; binary-collections.dfm has CRLF line ends, so it matches once they become LF.
#include <gtest/gtest.h>

#include <filesystem>

#include "form_test_support.hpp"
#include "vcl/FormTree.hpp"

namespace {

using namespace vcl;
using formtest::ReadFile;

// Each name here becomes one run of the round-trip test, so a file added to the list must already
// have the writer's exact layout, apart from carriage returns. The content tests name their files
// themselves and do not follow this list.
const char* const kRealFiles[] = {"render-panel.dfm", "escaped-strings.dfm",
                                  "binary-collections.dfm", "inherited-wrapped.dfm"};

// The directory macro must expand to a string literal, since it is joined to "/forms/" at compile
// time.
std::string FormPath(const std::string& file) { return LUMIVANE_TESTDATA_DIR "/forms/" + file; }

// Loads a real file of tests/data/forms (kept in the tree, with where each came from).
#define LOAD_FORM(var, file)                                                         \
    ASSERT_TRUE(std::filesystem::exists(FormPath(file))) << "no " << FormPath(file); \
    const std::string var = ReadFile(FormPath(file))

// Looks two levels down and no further. The result refers into `parent`, so the tree must outlive
// it; the tests keep the root in a local variable for that reason.
const FormObject& Child(const FormObject& parent, const std::string& name) {
    for (const FormObject& c : parent.children)
        if (c.name == name) return c;
    // A separate second pass lets a direct child win over a grandchild of the same name, even one
    // that sits under an earlier child.
    for (const FormObject& c : parent.children)
        for (const FormObject& g : c.children)
            if (g.name == name) return g;
    // Throwing ends the test with the missing name in its message, where a reference has no null
    // to return.
    throw std::runtime_error("no child " + name);
}

// The name is the full dotted one, such as "Font.Style", as the tree holds it in a single
// property. The result refers into `obj`, so pointers taken from it with As stay usable only while
// the tree lives.
const FormValue& Prop(const FormObject& obj, const std::string& name) {
    const FormProperty* p = obj.FindProperty(name);
    if (!p) throw std::runtime_error("no property " + name);
    return p->value;
}

class RealFormFile : public testing::TestWithParam<const char*> {};

// Takes the tree parsed from the text as the reference and compares it with the tree read from the
// binary form and with the one read from the regenerated text.
TEST_P(RealFormFile, TextToBinaryToTextKeepsTreeAndBytes) {
    LOAD_FORM(text, GetParam());
    const FormObject tree = ParseFormText(text);

    const std::string binary = ObjectTextToBinary(text);
    EXPECT_EQ(binary.substr(0, 4), "TPF0");
    EXPECT_EQ(DetectFormEncoding(binary), FormEncoding::Binary);
    EXPECT_EQ(DetectFormEncoding(text), FormEncoding::Text);
    // Comparing trees before text shows which side broke: a failure here lies in the binary
    // conversion, while a failure further down alone points to the text writer.
    EXPECT_EQ(ParseFormBinary(binary), tree);

    const std::string back = ObjectBinaryToText(binary);
    // The writer ends lines with LF, so carriage returns are dropped from the original; every
    // other byte has to match.
    EXPECT_EQ(back, formtest::WithoutCR(text));
    EXPECT_EQ(ParseFormText(back), tree);
}

INSTANTIATE_TEST_SUITE_P(Forms, RealFormFile, testing::ValuesIn(kRealFiles),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "render-panel.dfm" becomes "render_panel_dfm". Two files whose
                             // names differ only in punctuation would collide.
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// Round trips cannot catch a reader and writer that agree on a wrong reading, so these check
// what the files say.
TEST(RealFormFileContent, RenderPanel) {
    // LOAD_FORM declares `text` in this scope and leaves the test at once if the file is missing.
    // It is a macro because a fatal assertion returns only from the function that contains it.
    LOAD_FORM(text, "render-panel.dfm");
    const FormObject root = ParseFormText(text);
    EXPECT_EQ(root.header, FormObjectHeader::Object);
    EXPECT_EQ(root.name, "frmMain");
    EXPECT_EQ(root.className, "TfrmMain");
    // An empty set is a value of its own: had the property been dropped, Prop would throw.
    EXPECT_EQ(Prop(root, "Font.Style"), FormValue(FormSet{}));
    EXPECT_EQ(Prop(root, "Font.Name"), FormValue(FormString{"MS Sans Serif"}));
    EXPECT_EQ(Prop(root, "Font.Height"), FormValue(FormInteger{-11}));
    EXPECT_EQ(Prop(root, "KeyPreview"), FormValue(FormBoolean{true}));
    const FormObject& render = Child(root, "paRender");
    EXPECT_EQ(Prop(render, "OnResize"), FormValue(FormIdent{"paRenderResize"}));
    EXPECT_EQ(Prop(render, "Color"), FormValue(FormInteger{4868682}));
    const FormObject& timer = Child(root, "tmRefresh");
    EXPECT_EQ(timer.className, "TTimer");
    EXPECT_EQ(Prop(timer, "Left"), FormValue(FormInteger{129}));
    // Counts direct children only, whereas Child also finds grandchildren.
    EXPECT_EQ(root.children.size(), 4u);
}

TEST(RealFormFileContent, EscapedStrings) {
    LOAD_FORM(text, "escaped-strings.dfm");
    const FormObject root = ParseFormText(text);
    const FormObject& close = Child(root, "btnClose");
    // The string kind takes part in the comparison along with the text. Text is held as UTF-8:
    // #1047 is 0x417 and becomes D0 97, so the seven letters fill 14 bytes.
    EXPECT_EQ(Prop(close, "Caption"),
              FormValue(FormString{"\xD0\x97\xD0\xB0\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C",
                                   FormStringKind::WString}));  // #1047#1072...
    EXPECT_EQ(Prop(Child(root, "btnServerLoadExt"), "Caption"),
              FormValue(FormString{"\xE2\x96\xBC", FormStringKind::WString}));  // #9660
    const auto* panels = Prop(Child(root, "StatusBar"), "Panels").As<FormCollection>();
    ASSERT_NE(panels, nullptr);
    // A fatal check, because the next line indexes the second item.
    ASSERT_EQ(panels->items.size(), 2u);
    EXPECT_EQ(panels->items[1].properties.at(0), (FormProperty{"Width", FormInteger{50}}));
    EXPECT_EQ(Prop(Child(root, "PanelServer"), "DesignSize"),
              FormValue(FormList{{FormInteger{1024}, FormInteger{48}}}));
    const auto* options = Prop(Child(root, "sgServer"), "Options").As<FormSet>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->members.size(), 7u);
    // With the count above, the last member shows that the set was read to its end and in file
    // order.
    EXPECT_EQ(options->members.back(), "goFixedColClick");
}

TEST(RealFormFileContent, BinaryCollections) {
    LOAD_FORM(text, "binary-collections.dfm");
    const FormObject root = ParseFormText(text);
    const FormObject& master = Child(root, "EditorMaster");
    const auto* data = Prop(master, "Gutter.ExpandButtons.Data").As<FormBinary>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->bytes.size(), 254u);
    // Read as a little-endian number the first four bytes give 250, which is how many of the 254
    // bytes follow them.
    EXPECT_EQ(data->bytes.substr(0, 6), formtest::Bytes({0xFA, 0, 0, 0, 'B', 'M'}));
    // "<>" must give an empty collection rather than no property.
    EXPECT_EQ(Prop(master, "UserRanges"), FormValue(FormCollection{}));
    const auto* bands = Prop(master, "Gutter.Bands").As<FormCollection>();
    ASSERT_NE(bands, nullptr);
    EXPECT_EQ(bands->items.size(), 4u);
    EXPECT_EQ(bands->items[1].properties.at(1), (FormProperty{"Cursor", FormIdent{"crHandPoint"}}));

    // The first rule's expression runs over three lines joined by ' +', with #39 quotes.
    const auto* rules = Prop(Child(root, "HyperlinkHighlighter"), "Rules").As<FormCollection>();
    ASSERT_NE(rules, nullptr);
    const auto* expr = rules->items.at(0).properties.at(1).value.As<FormString>();
    ASSERT_NE(expr, nullptr);
    EXPECT_EQ(expr->kind, FormStringKind::String);
    // The raw string closes at )x", so the open parenthesis just before it still belongs to the
    // expected text.
    EXPECT_EQ(expr->text.rfind(R"x((?r)(https?|ftp):// (\w+\:\w+@)? [\w\d\-]+(\.[\w\d\-]+)+(:\d\d?\d?\d?\d?)? ()x", 0), 0u);
    // This piece holds apostrophes, so it is found only if the #39 codes were joined to the quoted
    // parts without a gap.
    EXPECT_NE(expr->text.find(R"x([^\s="'<>]+=?[^\s=&"'<>]* (&)x"), std::string::npos);
    // The last character proves that the final continued line was read too.
    EXPECT_EQ(expr->text.back(), '?');
}

TEST(RealFormFileContent, InheritedWrapped) {
    LOAD_FORM(text, "inherited-wrapped.dfm");
    const FormObject root = ParseFormText(text);
    EXPECT_EQ(root.header, FormObjectHeader::Inherited);
    EXPECT_EQ(root.name, "frameScreenObjectCfpFixed");
    EXPECT_EQ(Prop(root, "DesignSize"), FormValue(FormList{{FormInteger{350}, FormInteger{171}}}));
    // The wrapped pieces must join with nothing between them. A short string has one length byte
    // and ends at 255, so 279 characters need the long kind.
    EXPECT_EQ(Prop(Child(root, "lblHint"), "Caption"),
              FormValue(FormString{
                  "CFP Fixed heads must be greater than or equal to -1. It is only necessary to "
                  "specify CFP fixed heads for nodes that are CFP fixed head nodes. Other nodes "
                  "will automatically have their fixed heads set to -1 which is used to indicate "
                  "that the head in the node should be calculated.",
                  FormStringKind::LString}));  // 279 characters: too long for a short string
    // Set members are compared in file order.
    EXPECT_EQ(Prop(Child(root, "edFixedHead"), "Anchors"),
              FormValue(FormSet{{"akLeft", "akTop", "akRight"}}));
    // The binary encoding marks the inherited root with the prefix byte.
    EXPECT_EQ(ObjectTextToBinary(text).substr(0, 5), "TPF0\xF1");
}

}  // namespace
