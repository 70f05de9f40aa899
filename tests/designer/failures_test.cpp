// Every failure: one line on stderr naming the command, then the file (or package) and the
// reason, a non-zero exit, and no file written (nor an existing one changed).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "designer_run.hpp"

namespace designer_test {
namespace {

// One row of the failure table: a command line and what its refusal must look like. The test body
// reads just these fields, so a new failure normally needs only a new row, plus a line in SetUp if
// it needs another input file.
struct FailureCase {
    // Becomes the suffix of the gtest case name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    // args[0] is the command, which the expected message prefix repeats.
    std::vector<std::string> args;
    const char* subject;  // what the message names first
    const char* reason;   // a part of the reason
    // For info, which has no output argument, this is "none", a name no command is given.
    const char* output;   // the file that must not appear (or, for an in-place edit, stay as it was)
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailureCase; failure messages then show the case name instead of the struct's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class DesignerFailure : public DesignerTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        // Must come first: it creates dir_, which File() puts in front of each name below.
        DesignerTest::SetUp();
        WriteFile(File("form.dfm"), kPanelForm);
        WriteFile(File("malformed.dfm"), "object Form1: TForm\n  ClientWidth = 200\n  Color = \nend\n");
        WriteFile(File("standin.dfm"), "object Form1: TForm\n  object Grid1: TStringGrid\n    Width = 50\n  end\nend\n");
        // The explicit length 25 cuts the data inside a property name: 17 bytes go up to and
        // including the length byte 0x0b, which announces 11 characters, and only the 8 of
        // "ClientWi" follow. The literal is split before "Form1" and "ClientWidth" because F and C
        // are hex digits and would be taken into the \x escape.
        WriteFile(File("malformed.bin"), std::string("TPF0\x05TForm\x05" "Form1\x0b" "ClientWidth\x03", 25));
        // No process opens the FIFO for writing, so a designer that opened it with a plain
        // blocking read would hang here rather than fail.
        ASSERT_EQ(mkfifo(File("fifo.dfm").c_str(), 0600), 0);
        WriteFile(File("sparse.dfm"), "");
        std::filesystem::resize_file(File("sparse.dfm"), std::uintmax_t(1) << 30);  // 1 GiB of holes
        // The real package cut inside its loadable segments: mapped, it would die by SIGBUS.
        WriteFile(File("libCut.so"), ReadFile(LUMIVANE_BINARY_DIR "/package/libLumivane.so").substr(0, 30000));
    }
};

TEST_P(DesignerFailure, OneLineNonZeroExitNothingWritten) {
    const FailureCase& c = GetParam();
    // Compiling a package is slow, so just the one case that loads it pays for it. The match is on
    // the row's name: rename both together.
    if (std::string(c.name) == "UnmetRequirement") {
        ASSERT_TRUE(BuildNeedsMissingPackage());
    }
    // These rows pass no -o, so set would write back to its input. There the file must exist
    // unchanged, even when an earlier assignment on the same command line was valid, as in
    // UnknownPropertyAssigned.
    bool inPlace = std::string(c.output) == "form.dfm";
    RunResult r = Designer(c.args);
    EXPECT_NE(r.status, 0);
    std::vector<std::string> lines = Lines(r.err);
    // Fatal, because lines[0] is read below.
    ASSERT_EQ(lines.size(), 1u) << r.err;
    // For the MissingForm row this gives "lumivane-designer: render: absent.dfm: ".
    std::string prefix = "lumivane-designer: " + c.args[0] + ": " + c.subject + ": ";
    EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    if (inPlace) EXPECT_EQ(ReadFile(File(c.output)), kPanelForm);
    else EXPECT_FALSE(Exists(c.output)) << c.output;
    // Looks for leftovers of a write that was begun and abandoned; none of the fixture's own files
    // has ".tmp" in its name.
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
        FailureCase{"UnknownPropertyAssigned", {"set", "form.dfm", "OpenGL1.GLColorBits=16", "OpenGL1.Shininess=3"},
                    "form.dfm", "has no property Shininess", "form.dfm"},
        FailureCase{"UnknownComponent", {"set", "form.dfm", "OpenGL2.GLColorBits=16"}, "form.dfm",
                    "no component named OpenGL2", "form.dfm"},
        FailureCase{"ValueOfTheWrongKind", {"set", "form.dfm", "OpenGL1.GLColorBits=many"}, "form.dfm",
                    "'many' is not a value GLColorBits takes: give an integer", "form.dfm"},
        FailureCase{"ValueOutsideSmallInt", {"set", "form.dfm", "OpenGL1.GLColorBits=99999999999"}, "form.dfm",
                    "OpenGL1.GLColorBits: 99999999999 is out of range for a SmallInt (-32768..32767)", "form.dfm"},
        FailureCase{"ValueOutsideInteger", {"set", "form.dfm", "OpenGL1.Width=99999999999"}, "form.dfm",
                    "OpenGL1.Width: 99999999999 is out of range for an Integer (-2147483648..2147483647)", "form.dfm"},
        FailureCase{"ValueOutsideEnumeration", {"set", "form.dfm", "OpenGL1.Visible=2"}, "form.dfm",
                    "'2' is not a value Visible takes: give one of False, True", "form.dfm"},
        FailureCase{"ColourName", {"set", "form.dfm", "Panel1.Color=notacolor"}, "form.dfm",
                    "Panel1.Color: 'notacolor' is not a value Color takes: give an integer (decimal, or hexadecimal "
                    "after $) or a colour name (clXxx, such as clBlack)", "form.dfm"},
        FailureCase{"StandInProperty", {"set", "standin.dfm", "Grid1.ColCount=3", "-o", "out.dfm"}, "standin.dfm",
                    "Grid1 is a TStringGrid, a class this program does not have", "out.dfm"},
        FailureCase{"DeviceAsInput", {"render", "/dev/zero", "-o", "out.png"}, "/dev/zero",
                    "is a character device, not a regular file", "out.png"},
        FailureCase{"FifoAsInput", {"convert", "fifo.dfm", "out.bin"}, "fifo.dfm", "is a FIFO, not a regular file",
                    "out.bin"},
        FailureCase{"TruncatedPackageInfo", {"info", "./libCut.so"}, "./libCut.so",
                    "truncated package: the file is 30000 bytes, but its segment", "none"},
        FailureCase{"InputOverTheCap", {"set", "sparse.dfm", "OpenGL1.Width=1", "-o", "out.dfm"}, "sparse.dfm",
                    "is 1073741824 bytes, over the 256 MiB cap for a form file", "out.dfm"}),
    [](const auto& info) { return std::string(info.param.name); });

// The input's kind and size are checked before the designer reads it: /dev/zero and a 1 GiB sparse
// file are refused with the memory of a designer that read nothing (reading them in whole took
// 491 MiB and 1.9 GiB). The designer runs as a child of its own here, so wait4 gives its own peak.
class DesignerInputCap : public DesignerTest {
protected:
    // Returns the peak resident memory of one designer run in KiB, the unit Linux uses for
    // ru_maxrss, or -1 if the child could not be started or waited for. args needs at least two
    // entries, since args[1] labels a failure.
    long PeakKiB(const std::vector<std::string>& args) const {
        pid_t pid = fork();
        if (pid == 0) {
            // The child leaves through _exit, so it neither flushes stdio buffers copied from the
            // test process nor runs its exit handlers. 126 and 127 differ from the designer's
            // refusal status 1, so a failed chdir or execv shows up in the status check below.
            if (chdir(dir_.c_str()) != 0) _exit(126);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            // execv wants non-const pointers but does not modify the strings; kDesigner and args
            // outlive the call. The list must end with a null pointer.
            std::vector<char*> argv{const_cast<char*>(kDesigner.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(kDesigner.c_str(), argv.data());
            _exit(127);
        }
        int status = 0;
        struct rusage usage {};
        // The pid test comes first because wait4 with -1 would wait for any child.
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
        // Exactly 1 is required: a crash, a kill for lack of memory or a failed start would also
        // leave a peak, but would not show a refusal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << args[1] << " status " << status;
        return usage.ru_maxrss;
    }
};

TEST_F(DesignerInputCap, ADeviceOrAFileOverTheCapIsRefusedBeforeItIsRead) {
    if (testsupport::kAddressSanitizer) GTEST_SKIP() << "the peak would be AddressSanitizer's shadow memory";
    WriteFile(File("sparse.dfm"), "");
    std::filesystem::resize_file(File("sparse.dfm"), std::uintmax_t(1) << 30);
    // The two inputs exercise different checks: the device has no meaningful size and is refused
    // by kind, while the sparse file is a regular file and is refused by size.
    for (const char* input : {"/dev/zero", "sparse.dfm"}) {
        const long peak = PeakKiB({"convert", input, "out.bin"});
        // Catches the -1 of a failed run, which would otherwise pass the upper bound.
        EXPECT_GT(peak, 0) << input;
        // The bound is 65536 KiB, or 64 MiB: well below what reading either input whole would
        // take.
        EXPECT_LT(peak, 64 * 1024) << input << " peaked at " << peak << " KiB";
        EXPECT_FALSE(Exists("out.bin"));
    }
}

}  // namespace
}  // namespace designer_test
