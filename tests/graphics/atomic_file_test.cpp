// Atomic file replacement: the new file appears whole or not at all, with the system's reason when
// it cannot be written.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "temp_dir.hpp"
#include "util/atomic_file.hpp"
#include "vcl/System.hpp"

using vcl::util::AtomicFileWriter;
using vcl::util::WriteFileAtomically;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteString(const std::string& path, const std::string& s) { WriteFileAtomically(path, s.data(), s.size()); }

mode_t CurrentUmask() {
    mode_t m = umask(022);
    umask(m);
    return m;
}

TEST(AtomicFile, CreatesAndReplacesLeavingNoTemporary) {
    bmptest::TempDir dir;
    const std::string path = dir.File("out.bmp");
    WriteString(path, "first");
    EXPECT_EQ(ReadFile(path), "first");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~CurrentUmask());

    // Replacing keeps the mode the old file had.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    WriteString(path, "second, longer");
    EXPECT_EQ(ReadFile(path), "second, longer");
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.bmp"});
}

TEST(AtomicFile, TemporaryLivesBesideTheTargetUntilCommitOrDestruction) {
    bmptest::TempDir dir;
    const std::string path = dir.File("x.bmp");
    {
        AtomicFileWriter writer(path);
        EXPECT_EQ(writer.TemporaryPath().rfind(dir.Path() + "/.x.bmp.", 0), 0u) << writer.TemporaryPath();
        writer.Write("abc", 3);
        EXPECT_EQ(dir.Entries().size(), 1u);
        EXPECT_FALSE(std::ifstream(path).good()) << "target appears only on commit";
    }
    EXPECT_TRUE(dir.Entries().empty()) << "abandoned writer removes its temporary";
}

TEST(AtomicFile, UnwritablePathRaisesCreateErrorWithPathAndReason) {
    try {
        WriteString("/no/such/dir/x.bmp", "data");
        FAIL() << "no exception";
    } catch (const vcl::EFCreateError& e) {
        EXPECT_EQ(e.Message, "Cannot create file \"/no/such/dir/x.bmp\". No such file or directory");
    }
    bmptest::TempDir dir;
    try {  // the target is a folder: the rename fails and the temporary goes
        WriteString(dir.Path(), "data");
        FAIL() << "no exception";
    } catch (const vcl::EFCreateError& e) {
        EXPECT_NE(e.Message.find("Cannot create file \"" + dir.Path() + "\". "), std::string::npos) << e.Message;
    }
}

// A child process limited by RLIMIT_FSIZE fails half-way through a 64 KiB write; the writer itself
// ignores SIGXFSZ, so the child lives to report what it caught.
TEST(AtomicFile, WriteFailingHalfWayKeepsTheOldFileAndRemovesTheTemporary) {
    bmptest::TempDir dir;
    const std::string path = dir.File("keep.bmp");
    const std::string old = "the old contents\n";
    WriteString(path, old);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string big(65536, 'x');
        int code = 2;  // 2: nothing raised, 3: the wrong message, 4: another exception
        try {
            WriteString(path, big);
        } catch (const vcl::EWriteError& e) {
            code = e.Message == "Cannot write file \"" + path + "\". File too large" ? 0 : 3;
        } catch (...) {
            code = 4;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"keep.bmp"});
}

}  // namespace
