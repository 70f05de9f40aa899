// Every failure: one line on stderr naming the file (or package) and the reason, a non-zero exit,
// and no file written (nor an existing one changed).
#include <filesystem>

#include "designer_run.hpp"

namespace designer_test {
namespace {

struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    const char* subject;  // what the message names first
    const char* reason;   // a part of the reason
    const char* output;   // the file that must not appear (or, for an in-place edit, stay as it was)
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class DesignerFailure : public DesignerTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        WriteFile(File("form.dfm"), kPanelForm);
        WriteFile(File("malformed.dfm"), "object Form1: TForm\n  ClientWidth = 200\n  Color = \nend\n");
        WriteFile(File("unknown.dfm"), "object Form1: TForm\n  Shininess = 3\nend\n");
        WriteFile(File("malformed.bin"), std::string("TPF0\x05TForm\x05" "Form1\x0b" "ClientWidth\x03", 25));
    }
};

TEST_P(DesignerFailure, OneLineNonZeroExitNothingWritten) {
    const FailureCase& c = GetParam();
    if (std::string(c.name) == "UnmetRequirement") {
        ASSERT_TRUE(BuildNeedsMissingPackage());
    }
    bool inPlace = std::string(c.output) == "form.dfm";
    RunResult r = Designer(c.args);
    EXPECT_NE(r.status, 0);
    std::vector<std::string> lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    std::string prefix = std::string("lumivane-designer: ") + c.subject + ": ";
    EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    if (inPlace) EXPECT_EQ(ReadFile(File(c.output)), kPanelForm);
    else EXPECT_FALSE(Exists(c.output)) << c.output;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DesignerFailure,
    ::testing::Values(
        FailureCase{"MissingForm", {"render", "absent.dfm", "-o", "out.png"}, "absent.dfm", "No such file", "out.png"},
        FailureCase{"MissingConvertInput", {"convert", "absent.dfm", "out.bin"}, "absent.dfm", "No such file", "out.bin"},
        FailureCase{"MissingPackage", {"set", "form.dfm", "OpenGL1.Color=clLime", "--package", "NoSuchPackage", "-o", "out.dfm"},
                    "NoSuchPackage", "libNoSuchPackage.so was not found", "out.dfm"},
        FailureCase{"MissingPackageInfo", {"info", "NoSuchPackage"}, "NoSuchPackage", "not found", "none"},
        FailureCase{"MissingPackageGlyphs", {"palette", "--glyphs", "glyphs", "NoSuchPackage"}, "NoSuchPackage",
                    "not found", "glyphs"},
        FailureCase{"UnmetRequirement", {"palette", "--glyphs", "glyphs", "./libNeedsMissing.so"}, "./libNeedsMissing.so",
                    "NoSuchRequirement", "glyphs"},
        FailureCase{"MalformedText", {"render", "malformed.dfm", "-o", "out.png"}, "malformed.dfm", "Line 4", "out.png"},
        FailureCase{"MalformedBinary", {"convert", "malformed.bin", "out.dfm"}, "malformed.bin", "Offset", "out.dfm"},
        FailureCase{"UnknownPropertyInFile", {"set", "unknown.dfm", "Form1.Color=clRed", "-o", "out.dfm"}, "unknown.dfm",
                    "Shininess", "out.dfm"},
        FailureCase{"UnknownPropertyAssigned", {"set", "form.dfm", "OpenGL1.GLColorBits=16", "OpenGL1.Shininess=3"},
                    "form.dfm", "has no property Shininess", "form.dfm"},
        FailureCase{"UnknownComponent", {"set", "form.dfm", "OpenGL2.GLColorBits=16"}, "form.dfm",
                    "no component named OpenGL2", "form.dfm"},
        FailureCase{"ValueOfTheWrongKind", {"set", "form.dfm", "OpenGL1.GLColorBits=many"}, "form.dfm",
                    "not a valid integer", "form.dfm"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace designer_test
