// set, convert and render on a form with a TOpenGL inside a TPanel on a TForm.
#include <algorithm>
#include <filesystem>

#include <vcl/FormTree.hpp>

#include "designer_run.hpp"

namespace designer_test {
namespace {

using vcl::FormObject;

const FormObject* Child(const FormObject& parent, const std::string& name) {
    for (const FormObject& c : parent.children)
        if (c.name == name) return &c;
    return nullptr;
}

// A property's value as the text encoding writes it, or "" when the object does not store it.
std::string Stored(const FormObject& obj, const std::string& property) {
    const vcl::FormProperty* p = obj.FindProperty(property);
    if (!p) return "";
    FormObject one;
    one.className = "T";
    one.properties.push_back(*p);
    std::string text = vcl::WriteFormText(one);
    std::size_t eq = text.find(" = ");
    return text.substr(eq + 3, text.find('\n', eq) - eq - 3);
}

bool HasLine(const std::string& text, const std::string& line) {
    std::vector<std::string> lines = Lines(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

using DesignerForms = DesignerTest;

TEST_F(DesignerForms, SetAssignsThroughTheSettersAndKeepsHandlerNames) {
    WriteFile(File("form.dfm"), kPanelForm);
    RunResult r = Designer({"set", "form.dfm", "OpenGL1.GLDepthBits=16", "Panel1.Color=clGreen",
                            "OpenGL1.GLColorBits=300", "OpenGL1.GLColorBits=-1", "OpenGL1.PixelsPerInch=35",
                            "OpenGL1.GLFlags=[f_SUPPORT_GDI,f_DOUBLEBUFFER]", "OpenGL1.GLFlags=[f_SUPPORT_GDI]",
                            "-o", "out.dfm"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* line : {"OpenGL1.GLColorBits=300 ignored: the property keeps 32",
                             "OpenGL1.GLColorBits=-1 ignored: the property keeps 32",
                             "OpenGL1.PixelsPerInch=35 ignored: the property keeps 96",
                             "OpenGL1.GLFlags=[f_SUPPORT_GDI,f_DOUBLEBUFFER] ignored: the property keeps "
                             "[f_DOUBLEBUFFER,f_DRAW_TO_WINDOW,f_SUPPORT_OPENGL]",
                             "OpenGL1.GLDepthBits=16", "Panel1.Color=clGreen", "OpenGL1.GLFlags=[f_SUPPORT_GDI]"})
        EXPECT_TRUE(HasLine(r.out, line)) << "missing: " << line << "\n" << r.out;
    // Warnings go to stderr.
    EXPECT_EQ(r.err, "lumivane-designer: set: Form1.OnClick=FormClick not bound in the designer\n"
                     "lumivane-designer: set: OpenGL1.OnGLPaint=OpenGL1GLPaint not bound in the designer\n"
                     "lumivane-designer: set: OpenGL1.OnGLInit=OpenGL1GLInit not bound in the designer\n");

    EXPECT_EQ(ReadFile(File("form.dfm")), kPanelForm) << "-o leaves the input alone";
    FormObject form = vcl::ParseFormText(ReadFile(File("out.dfm")));
    const FormObject* panel = Child(form, "Panel1");
    ASSERT_NE(panel, nullptr);
    const FormObject* gl = Child(*panel, "OpenGL1");
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(Stored(*gl, "GLDepthBits"), "16");
    EXPECT_EQ(Stored(*gl, "GLColorBits"), "") << "the default 32 is not stored";
    EXPECT_EQ(Stored(*gl, "GLFlags"), "[f_SUPPORT_GDI]");
    EXPECT_EQ(Stored(*gl, "PixelsPerInch"), "") << "unchanged, so not added to the file";
    EXPECT_EQ(Stored(*panel, "Color"), "clGreen");
    EXPECT_EQ(Stored(form, "OnClick"), "FormClick");
    EXPECT_EQ(Stored(*gl, "OnGLPaint"), "OpenGL1GLPaint");
    EXPECT_EQ(Stored(*gl, "OnGLInit"), "OpenGL1GLInit");
    // Handler names come back where the writer puts events: after every other property, in the
    // class's order.
    EXPECT_EQ(gl->properties.back().name, "OnGLInit");
    EXPECT_EQ(gl->properties[gl->properties.size() - 2].name, "OnGLPaint");
}

// What set does not change stays as the file spelled it: a colour in hex, for one.
TEST_F(DesignerForms, SetKeepsTheSpellingOfWhatItDoesNotChange) {
    WriteFile(File("hex.dfm"), "object Form1: TForm\n  object Panel1: TPanel\n    Width = 50\n    Color = $00402010\n"
                               "  end\nend\n");
    RunResult r = Designer({"set", "hex.dfm", "Panel1.Width=60", "-o", "out.dfm"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = ReadFile(File("out.dfm"));
    EXPECT_TRUE(HasLine(out, "    Color = $00402010")) << out;
    EXPECT_TRUE(HasLine(out, "    Width = 60")) << out;
}

TEST_F(DesignerForms, SetRewritesABinaryFormInPlaceAsBinary) {
    WriteFile(File("form.bin"), vcl::ObjectTextToBinary(kPanelForm));
    RunResult r = Designer({"set", "form.bin", "OpenGL1.ColorUsedForBackground=True", "OpenGL1.OnGLPaint=Draw"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string bytes = ReadFile(File("form.bin"));
    ASSERT_EQ(bytes.substr(0, 4), "TPF0");
    FormObject form = vcl::ParseFormBinary(bytes);
    const FormObject* gl = Child(*Child(form, "Panel1"), "OpenGL1");
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(Stored(*gl, "ColorUsedForBackground"), "True");
    EXPECT_EQ(Stored(*gl, "OnGLPaint"), "Draw");
    EXPECT_EQ(Stored(*gl, "OnGLInit"), "OpenGL1GLInit");
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) entries.push_back(e.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"form.bin"}) << "no temporary file stays behind";
}

TEST_F(DesignerForms, ConvertRoundTripKeepsTheTree) {
    WriteFile(File("form.dfm"), kPanelForm);
    RunResult toBinary = Designer({"convert", "form.dfm", "form.bin"});
    ASSERT_EQ(toBinary.status, 0) << toBinary.err;
    RunResult toText = Designer({"convert", "form.bin", "back.dfm"});
    ASSERT_EQ(toText.status, 0) << toText.err;

    std::string binary = ReadFile(File("form.bin"));
    ASSERT_EQ(binary.substr(0, 4), "TPF0");
    FormObject original = vcl::ParseFormText(kPanelForm);
    EXPECT_EQ(vcl::ParseFormBinary(binary), original);
    EXPECT_EQ(vcl::ParseFormText(ReadFile(File("back.dfm"))), original);
    EXPECT_EQ(ReadFile(File("back.dfm")), kPanelForm);
}

struct RenderCase {
    const char* name;
    const char* glProperty;  // added to the TOpenGL's properties
    const char* glColour;    // what its area shows, "R G B"
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

class DesignerRender : public DesignerTest, public ::testing::WithParamInterface<RenderCase> {};

// In the designer the paint cycle never assigns Color: a fresh control whose background follows
// the clear colour shows black, one with ColorUsedForBackground its Color.
TEST_P(DesignerRender, ComposesFormPanelAndOpenGLArea) {
    std::string form = kPanelForm;
    form.insert(form.find("      OnGLPaint"), std::string("      ") + GetParam().glProperty + "\n");
    WriteFile(File("form.dfm"), form);
    RunResult r = Designer({"render", "form.dfm", "-o", "form.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(HasLine(r.err, "lumivane-designer: render: OpenGL1.OnGLPaint=OpenGL1GLPaint not bound in the designer"))
        << r.err;

    // The panel sits at (10, 10) on the form, the TOpenGL at (20, 15) on the panel: 64 x 48 from
    // (30, 25) on the form.
    std::vector<std::string> seen =
        PillowProbe("form.png", {{2, 2}, {199, 119}, {12, 12}, {29, 25}, {94, 73}, {30, 25}, {62, 49}, {93, 72}});
    ASSERT_EQ(seen.size(), 9u) << ::testing::PrintToString(seen);
    EXPECT_EQ(seen[0], "200 120 RGB");
    EXPECT_EQ(seen[1], "192 192 192") << "form: clBtnFace";
    EXPECT_EQ(seen[2], "192 192 192") << "form: clBtnFace";
    EXPECT_EQ(seen[3], "0 0 128") << "panel: clNavy";
    EXPECT_EQ(seen[4], "0 0 128") << "panel, just left of the OpenGL area";
    EXPECT_EQ(seen[5], "0 0 128") << "panel, just below-right of the OpenGL area";
    for (int i = 6; i <= 8; ++i) EXPECT_EQ(seen[i], GetParam().glColour) << "OpenGL area, probe " << i;
}

INSTANTIATE_TEST_SUITE_P(Background, DesignerRender,
                         ::testing::Values(RenderCase{"ClearColour", "GLDepthBits = 16", "0 0 0"},
                                           RenderCase{"ColorUsedForBackground", "ColorUsedForBackground = True",
                                                      "255 0 0"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace designer_test

namespace designer_test {
namespace {

// A notebook of a library this program lacks, whose page stores no bounds: the page is a visual
// stand-in because it holds a control, so the button on it can be set and is drawn on it.
const char* const kNotebookForm = R"(object Form1: TMyForm
  ClientWidth = 300
  ClientHeight = 200
  object Pages: TPageControl
    Left = 10
    Top = 10
    Width = 280
    Height = 180
    object Sheet1: TTabSheet
      Caption = 'First'
      object Button1: TButton
        Left = 20
        Top = 30
        Width = 90
        Height = 25
        Caption = 'Go'
      end
    end
  end
end
)";

TEST_F(DesignerForms, AControlOnAPageOfAStandInIsSetAndDrawn) {
    WriteFile(File("form.dfm"), kNotebookForm);
    RunResult set = Designer({"set", "form.dfm", "Button1.Caption=Stop", "-o", "out.dfm"});
    ASSERT_EQ(set.status, 0) << set.err;
    std::string expected = kNotebookForm;
    expected.replace(expected.find("'Go'"), 4, "'Stop'");
    EXPECT_EQ(ReadFile(File("out.dfm")), expected);

    RunResult render = Designer({"render", "form.dfm", "-o", "form.png"});
    ASSERT_EQ(render.status, 0) << render.err;
    // The page fills the notebook at (10, 10): the button's face at (30 + 45, 40 + 12) is
    // clBtnFace, its bottom-right bevel dark.
    std::vector<std::string> seen = PillowProbe("form.png", {{75, 45}, {119, 64}});
    ASSERT_EQ(seen.size(), 3u) << ::testing::PrintToString(seen);
    EXPECT_EQ(seen[1], "192 192 192");
    EXPECT_NE(seen[2], "192 192 192") << "no bevel where the button should be";
}

}  // namespace
}  // namespace designer_test
