// The designer's command line as a tool's users expect it: help on every command, a version,
// results on stdout and diagnostics on stderr, "-o -" for stdout, outputs it cannot write refused
// before anything is done, and messages that name the command once and say what is accepted.
#include <filesystem>

#include <vcl/FormTree.hpp>

#include "designer_run.hpp"

namespace designer_test {
namespace {

enum class Stream { Out, Err };

// One run of the tool and what must come of it. The args leave out the program's name, so the
// command, when there is one, is args[0]. The message is only a pointer: a text built at run time
// must outlive the tests, as kVersion does.
struct Invocation {
    const char* name;
    std::vector<std::string> args;
    int status;
    Stream stream;         // where the message goes; the other stream must be empty
    const char* message;   // a part of what that stream holds (at its start when it begins with "^")
    const char* absent;    // a file that must not be written, or ""
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Invocation; without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Invocation& c, std::ostream* os) { *os << c.name; }

class DesignerCommandLine : public DesignerTest, public ::testing::WithParamInterface<Invocation> {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        // Written for every case, also for those that do not name the file, because the test body
        // reads it back at the end.
        WriteFile(File("form.dfm"), kPanelForm);
    }
};

TEST_P(DesignerCommandLine, StreamStatusAndMessage) {
    const Invocation& c = GetParam();
    RunResult r = Designer(c.args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    const std::string& where = c.stream == Stream::Out ? r.out : r.err;
    const std::string& other = c.stream == Stream::Out ? r.err : r.out;
    std::string message = c.message;
    // For "^usage: lumivane-designer info" the first 29 characters of the stream are compared with
    // the text after the caret. Only the start is pinned, so a message that must end its line
    // carries its own newline. A stream shorter than the message gives a shorter substr and fails
    // as a mismatch.
    if (message[0] == '^') EXPECT_EQ(where.substr(0, message.size() - 1), message.substr(1)) << where;
    else EXPECT_NE(where.find(message), std::string::npos) << where;
    EXPECT_EQ(other, "");
    // A failure is told in a single line. In "lumivane-designer: palette: unknown option" the
    // first ": " is at 17, the command starts at 19, and the search for a second "palette" starts
    // at 26, right after it. It looks for a substring, so a longer word containing the command's
    // name fails too. Cases with fewer than two arguments are left out: there is no command to
    // look for, or, as with 'draw', the name is quoted in the message itself.
    if (c.stream == Stream::Err && c.status != 0) {
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        // The command is named once, in the prefix.
        if (c.args.size() > 1) EXPECT_EQ(r.err.find(c.args[0], r.err.find(": ") + 2 + c.args[0].size()), std::string::npos) << r.err;
    }
    // An empty name skips the check; otherwise a refused output, or a command asked only for its
    // help, must have left no such file.
    if (c.absent[0]) EXPECT_FALSE(Exists(c.absent)) << c.absent;
    // No case may touch its input, not even set with a valid assignment on its command line.
    EXPECT_EQ(ReadFile(File("form.dfm")), kPanelForm);
}

// The closing newline pins the end of the version; without it a longer version that begins the
// same would pass.
const std::string kVersion = std::string("^lumivane-designer ") + LUMIVANE_PROJECT_VERSION + "\n";

// Status 2 stands for a command line that was refused, 0 for help, the version and work done. Each
// row's name becomes part of a test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Invocations, DesignerCommandLine,
    ::testing::Values(
        Invocation{"Version", {"--version"}, 0, Stream::Out, kVersion.c_str(), ""},
        Invocation{"Help", {"--help"}, 0, Stream::Out, "^usage: lumivane-designer COMMAND", ""},
        Invocation{"InfoHelp", {"info", "--help"}, 0, Stream::Out, "^usage: lumivane-designer info", ""},
        Invocation{"PaletteHelp", {"palette", "-h"}, 0, Stream::Out, "^usage: lumivane-designer palette", "glyphs"},
        Invocation{"SetHelp", {"set", "form.dfm", "Panel1.Color=clRed", "--help"}, 0, Stream::Out,
                   "^usage: lumivane-designer set", ""},
        Invocation{"ConvertHelp", {"convert", "-h"}, 0, Stream::Out, "^usage: lumivane-designer convert", ""},
        Invocation{"RenderHelp", {"render", "--help"}, 0, Stream::Out, "^usage: lumivane-designer render", ""},
        Invocation{"HelpCommand", {"help", "convert"}, 0, Stream::Out, "^usage: lumivane-designer convert", ""},
        Invocation{"NoCommand", {}, 2, Stream::Err,
                   "^lumivane-designer: no command given; the commands are info, palette, set, convert, render", ""},
        Invocation{"UnknownCommand", {"draw"}, 2, Stream::Err, "^lumivane-designer: unknown command 'draw'", ""},
        Invocation{"UnknownOption", {"palette", "--bogus"}, 2, Stream::Err,
                   "^lumivane-designer: palette: unknown option --bogus; the options are --glyphs DIR, -h/--help\n", ""},
        Invocation{"MissingValue", {"render", "form.dfm", "-o"}, 2, Stream::Err,
                   "^lumivane-designer: render: -o needs a value: -o/--output OUT\n", ""},
        Invocation{"RenderWithoutOutput", {"render", "form.dfm"}, 2, Stream::Err, "give -o OUT.png", ""},
        Invocation{"PictureAsJpeg", {"render", "form.dfm", "-o", "c.jpg"}, 2, Stream::Err,
                   "cannot write c.jpg: this writes a PNG picture, to a file ending in .png or to - (standard output)",
                   "c.jpg"},
        Invocation{"BinaryFormAsText", {"convert", "form.dfm", "-o", "form.txt"}, 2, Stream::Err,
                   "this writes a binary form file (the input is text), to a file ending in .dfm or .bin", "form.txt"},
        Invocation{"FormAsPicture", {"set", "form.dfm", "Panel1.Color=clRed", "-o", "form.png"}, 2, Stream::Err,
                   "this writes a text form file, to a file ending in .dfm or .txt", "form.png"},
        Invocation{"ConvertOutputTwice", {"convert", "form.dfm", "a.bin", "-o", "b.bin"}, 2, Stream::Err,
                   "OUT is given twice", "a.bin"},
        Invocation{"TooManyOperands", {"render", "form.dfm", "other.dfm", "-o", "x.png"}, 2, Stream::Err,
                   "^lumivane-designer: render: unexpected operand 'other.dfm'; it takes FORM\n", "x.png"},
        Invocation{"ConvertTakesO", {"convert", "form.dfm", "-o", "out.bin"}, 0, Stream::Out,
                   "^form.dfm (text) -> out.bin (binary)\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With the form or picture on stdout, what the command reports goes to stderr with its warnings.
TEST_F(DesignerTest, OutputOnStdoutMovesTheReportToStderr) {
    WriteFile(File("form.dfm"), kPanelForm);
    RunResult set = Designer({"set", "form.dfm", "Panel1.Color=clRed", "-o", "-"});
    ASSERT_EQ(set.status, 0) << set.err;
    std::string expected = kPanelForm;
    // 6 is the length of "clNavy". Only its first occurrence changes, so the comparison also
    // demands that set leaves every other byte of the form as it was.
    expected.replace(expected.find("clNavy"), 6, "clRed");
    EXPECT_EQ(set.out, expected);
    // The newlines on both sides make the assignment a whole line that follows at least one other.
    EXPECT_NE(set.err.find("\nPanel1.Color=clRed\n"), std::string::npos) << set.err;
    // An event handler the designer cannot bind is a warning only: the status above is still 0.
    EXPECT_NE(set.err.find("lumivane-designer: set: Form1.OnClick=FormClick not bound in the designer\n"),
              std::string::npos) << set.err;

    RunResult render = Designer({"render", "form.dfm", "-o", "-"});
    ASSERT_EQ(render.status, 0) << render.err;
    // The PNG signature holds both a CR LF and a lone LF, so any translation of line ends on
    // stdout would show here.
    EXPECT_EQ(render.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The signature alone does not prove a picture, so the captured bytes go to a file that Pillow
    // opens for its size and mode.
    WriteFile(File("stdout.png"), render.out);
    EXPECT_EQ(PillowProbe("stdout.png", {}), std::vector<std::string>{"200 120 RGB"});
    EXPECT_NE(render.err.find("standard output: 200 x 120 picture of form.dfm\n"), std::string::npos) << render.err;

    RunResult convert = Designer({"convert", "form.dfm", "--output=-"});
    ASSERT_EQ(convert.status, 0) << convert.err;
    // Compared byte for byte with the library's own conversion, so a report line mixed into stdout
    // would fail.
    EXPECT_EQ(convert.out, vcl::ObjectTextToBinary(kPanelForm));
    // The whole of stderr is compared: unlike set, convert gives no warning about the unbound
    // handler.
    EXPECT_EQ(convert.err, "form.dfm (text) -> standard output (binary)\n");
    // Checked after all three commands, so none of them may have taken "-" for a file name.
    EXPECT_FALSE(Exists("-"));
}

}  // namespace
}  // namespace designer_test
