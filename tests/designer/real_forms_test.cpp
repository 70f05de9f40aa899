// The designer on the real form files of tests/data/forms: applications' own form classes, and
// children of classes this program does not have. render gives a picture of each, with the
// standard controls drawn as they look and stand-ins as labelled outlines; set changes the one
// line of the property it is given (in text and in binary); convert round-trips.
#include <array>
#include <cstdlib>
#include <filesystem>

#include "designer_run.hpp"

namespace designer_test {
namespace {

struct RealForm {
    const char* file;
    const char* size;  // "W H", as Pillow reads the picture
    std::pair<int, int> outline;  // a pixel of the dashed outline of a stand-in, or of a non-visual box
    std::pair<int, int> fill;     // a pixel of a known control's (or the form's) background...
    const char* fillColour;       // ...and its colour
    std::array<int, 4> drawn;     // x, y, w, h of a control that draws more than a plain fill
    const char* assignment;       // for set: a property of a component of a class here
    int line;                     // the line it changes (1-based), before and after
    const char* before;
    const char* after;
};

void PrintTo(const RealForm& f, std::ostream* os) { *os << f.file; }

const RealForm kRealForms[] = {
    // TfrmMain; the TTimer shows as a box at its Left/Top; the render panel has Color = 4868682.
    // The TLabel 'Toolbar' heads the right-hand panel.
    {"render-panel.dfm", "770 452", {129, 33}, {300, 300}, "74 74 74", {540, 1, 220, 12}, "paRender.Color=clRed", 90,
     "      Color = 4868682", "      Color = clRed"},
    // TMain; a TStringGrid at (0, 48) below the top panel, as the file stacks them.
    // The TButton btnClose at (936, 8) on the top panel.
    {"escaped-strings.dfm", "1024 408", {1, 48}, {500, 100}, "192 192 192", {936, 8, 80, 32}, "Main.Caption=Hello", 4,
     "  Caption = 'Main'", "  Caption = 'Hello'"},
    // A frame (TEditorFrame) with CRLF line ends; its TSyntaxMemo at (0, 0) on a clWindow ground.
    // No standard control shows: the label of the stand-in's outline.
    {"binary-collections.dfm", "435 265", {1, 0}, {300, 150}, "255 255 255", {2, 1, 150, 12}, "EditorFrame.Color=clRed", 8,
     "  Color = clWindow\r", "  Color = clRed\r"},
    // An inherited frame; its TLabeledEdit at (3, 39).
    // The TButton btnFixedHead at (248, 36).
    {"inherited-wrapped.dfm", "350 171", {4, 39}, {200, 30}, "192 192 192", {248, 36, 90, 30},
     "pnlCaption.BevelOuter=bvLowered", 28,
     "    BevelOuter = bvNone", "    BevelOuter = bvLowered"},
};

std::string WithoutCR(std::string s) {
    std::erase(s, '\r');
    return s;
}

class DesignerRealForm : public DesignerTest, public ::testing::WithParamInterface<RealForm> {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        std::string source = LUMIVANE_TESTDATA_DIR "/forms/" + std::string(GetParam().file);
        ASSERT_TRUE(std::filesystem::exists(source)) << source;
        original_ = ReadFile(source);
        WriteFile(File("form.dfm"), original_);
    }
    std::string original_;
};

TEST_P(DesignerRealForm, RenderGivesAPictureWithTheStandInsInPlace) {
    const RealForm& f = GetParam();
    RunResult r = Designer({"render", "form.dfm", "-o", "form.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("is not a class here"), std::string::npos) << r.err;
    std::vector<std::string> seen = PillowProbe("form.png", {f.outline, f.fill});
    ASSERT_EQ(seen.size(), 3u) << ::testing::PrintToString(seen);
    EXPECT_EQ(seen[0], std::string(f.size) + " RGB");
    EXPECT_EQ(seen[1], "89 89 89") << "outline at " << f.outline.first << ", " << f.outline.second;
    EXPECT_EQ(seen[2], f.fillColour);

    // Bevels, face and text (or an outline and its label): more than the two colours of a fill
    // and an edge.
    auto [x, y, w, h] = f.drawn;
    std::string count = "import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB');"
                        " print(len(im.crop((" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                        std::to_string(x + w) + ", " + std::to_string(y + h) + ")).getcolors(65536)))";
    std::string colours = testsupport::CommandOutput("/usr/bin/python3 -c \"" + count + "\" '" + File("form.png") + "'");
    EXPECT_GE(std::atoi(colours.c_str()), 4) << "colours in the control's area: " << colours;
}

TEST_P(DesignerRealForm, SetChangesOnlyTheNamedPropertyInTextAndBinary) {
    const RealForm& f = GetParam();
    RunResult r = Designer({"set", "form.dfm", f.assignment, "-o", "text.dfm"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> in = Lines(original_), out = Lines(ReadFile(File("text.dfm")));
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (static_cast<int>(i) + 1 == f.line) {
            EXPECT_EQ(in[i], f.before);
            EXPECT_EQ(out[i], f.after);
        } else {
            EXPECT_EQ(out[i], in[i]) << "line " << i + 1;
        }
    }

    // The same edit on the binary form, in place, reads back as the same text.
    ASSERT_EQ(Designer({"convert", "form.dfm", "form.bin"}).status, 0);
    RunResult b = Designer({"set", "form.bin", f.assignment});
    ASSERT_EQ(b.status, 0) << b.err;
    ASSERT_EQ(ReadFile(File("form.bin")).substr(0, 4), "TPF0");
    ASSERT_EQ(Designer({"convert", "form.bin", "-o", "back.dfm"}).status, 0);
    EXPECT_EQ(ReadFile(File("back.dfm")), WithoutCR(ReadFile(File("text.dfm"))));
}

TEST_P(DesignerRealForm, ConvertRoundTripsUnchanged) {
    ASSERT_EQ(Designer({"convert", "form.dfm", "-o", "form.bin"}).status, 0);
    ASSERT_EQ(Designer({"convert", "form.bin", "-o", "back.dfm"}).status, 0);
    ASSERT_EQ(Designer({"convert", "back.dfm", "-o", "again.bin"}).status, 0);
    // The text writer writes LF line ends: byte for byte once a CRLF file's are made LF.
    EXPECT_EQ(ReadFile(File("back.dfm")), WithoutCR(original_));
    EXPECT_EQ(ReadFile(File("again.bin")), ReadFile(File("form.bin")));
}

INSTANTIATE_TEST_SUITE_P(Files, DesignerRealForm, ::testing::ValuesIn(kRealForms), [](const auto& info) {
    std::string name = info.param.file;
    std::erase(name, '-');
    return name.substr(0, name.find('.'));
});

}  // namespace
}  // namespace designer_test
