// Atomic file replacement: the new file appears whole or not at all, with the system's reason when
// it cannot be written; and every writer of the platform writes that way, through links, into
// devices and FIFOs in place, onto a full disk without losing the old file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "print/file_printer.hpp"
#include "print/print_job.hpp"
#include "temp_dir.hpp"
#include "util/atomic_file.hpp"
#include "vcl/Classes.hpp"
#include "vcl/Graphics.hpp"
#include "vcl/Printers.hpp"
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
        EXPECT_EQ(e.Message(), "Cannot create file \"/no/such/dir/x.bmp\". No such file or directory");
    }
    bmptest::TempDir dir;
    try {  // the target is a folder: the rename fails and the temporary goes
        WriteString(dir.Path(), "data");
        FAIL() << "no exception";
    } catch (const vcl::EFCreateError& e) {
        EXPECT_NE(e.Message().find("Cannot create file \"" + dir.Path() + "\". "), std::string::npos) << e.Message();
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
            code = e.Message() == "Cannot write file \"" + path + "\". File too large" ? 0 : 3;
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

std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each of the platform's writers, as a program calls it. `prefix` is how its output begins.
struct Writer {
    const char* name;
    std::function<void(const std::string& path)> write;
    const char* prefix;
};
void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

const Writer kWriters[] = {
    {"WriteFileAtomically", [](const std::string& path) { WriteString(path, "new contents\n"); }, "new contents\n"},
    {"WriteComponentFile",
     [](const std::string& path) {
         vcl::TComponent root(nullptr);
         root.SetName("Root");
         vcl::WriteComponentFile(path, &root);
     },
     "object Root"},
    {"TBitmapSaveToFile",
     [](const std::string& path) {
         vcl::TBitmap bitmap;
         bitmap.SetWidth(4);
         bitmap.SetHeight(3);
         bitmap.SaveToFile(path);
     },
     "BM"},
    {"FilePrinter",
     [](const std::string& path) {
         vcl::print::PrintJob job(vcl::print::MakeFileDestination({path, 72, 72, 100, 100}), "t");
         job.Document().FillRect(0, 0, 10, 10, 0xFF0000);
         job.End();
     },
     "%PDF-"},
};

class EveryWriter : public ::testing::TestWithParam<Writer> {
protected:
    // The exception's message, or empty when the write succeeded.
    static std::string Failure(const std::string& path) {
        try {
            GetParam().write(path);
        } catch (const vcl::Exception& e) {
            return e.Message().IsEmpty() ? "(an exception without a message)" : std::string(e.Message());
        }
        return {};
    }
    static bool Written(const std::string& path) { return ReadFile(path).rfind(GetParam().prefix, 0) == 0; }
    static std::vector<std::string> Sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    static std::string LinkText(const std::string& path) {
        char buf[4096];
        ssize_t n = readlink(path.c_str(), buf, sizeof buf);
        return n < 0 ? std::string() : std::string(buf, std::size_t(n));
    }
    static mode_t Type(const std::string& path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
    }
};

// A link, relative or absolute, into this folder or another, or to a file not there yet: the file
// it names gets the new contents and the link stays as it was.
TEST_P(EveryWriter, FollowsASymbolicLinkAndReplacesItsTarget) {
    bmptest::TempDir dir;
    ASSERT_EQ(mkdir(dir.File("elsewhere").c_str(), 0755), 0);
    std::ofstream(dir.File("here")) << "old";
    std::ofstream(dir.File("elsewhere/there")) << "old";
    const struct { const char* link; std::string text; const char* target; } links[] = {
        {"relative", "here", "here"},
        {"absolute", dir.File("elsewhere/there"), "elsewhere/there"},
        {"chained", "relative", "here"},
        {"dangling", "elsewhere/new", "elsewhere/new"},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(l.link);
        ASSERT_EQ(symlink(l.text.c_str(), dir.File(l.link).c_str()), 0);
        EXPECT_EQ(Failure(dir.File(l.link)), "");
        EXPECT_EQ(Type(dir.File(l.link)), S_IFLNK);
        EXPECT_EQ(LinkText(dir.File(l.link)), l.text);
        EXPECT_EQ(Type(dir.File(l.target)), S_IFREG);
        EXPECT_TRUE(Written(dir.File(l.target))) << ReadFile(dir.File(l.target));
    }
    EXPECT_EQ(Sorted(dir.Entries()),
              (std::vector<std::string>{"absolute", "chained", "dangling", "elsewhere", "here", "relative"}));
    EXPECT_EQ(Sorted(EntriesOf(dir.File("elsewhere"))), (std::vector<std::string>{"new", "there"}));
}

// A FIFO is written into, not replaced: its reader gets the output. The read end is open before
// the write (so that the writer's open does not wait) and drained after it; the outputs are far
// smaller than a pipe's buffer.
TEST_P(EveryWriter, WritesIntoAFifoInPlace) {
    bmptest::TempDir dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0) << std::strerror(errno);
    EXPECT_EQ(Failure(fifo), "");
    std::string received;
    char buf[4096];
    for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;) received.append(buf, std::size_t(n));
    close(reader);
    EXPECT_EQ(received.rfind(GetParam().prefix, 0), 0u) << received;
    EXPECT_EQ(Type(fifo), S_IFIFO);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"pipe"});
}

// A character device is written in place: a full one reports ENOSPC, reached through a link here
// so that a writer which wrongly replaced the path would replace the link, not /dev/full; a node
// of the null device made here (root only) is still that node afterwards.
TEST_P(EveryWriter, WritesIntoADeviceInPlaceAndReportsItsErrors) {
    bmptest::TempDir dir;
    const std::string full = dir.File("full");
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
    std::string failure = Failure(full);
    EXPECT_NE(failure.find(full), std::string::npos) << failure;
    EXPECT_NE(failure.find(std::strerror(ENOSPC)), std::string::npos) << failure;
    EXPECT_EQ(Type(full), S_IFLNK);
    EXPECT_EQ(Type("/dev/full"), S_IFCHR);

    const std::string null = dir.File("null");
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here (" << std::strerror(errno) << "): the ENOSPC case ran";
    EXPECT_EQ(Failure(null), "");
    EXPECT_EQ(Type(null), S_IFCHR);
    EXPECT_EQ(Sorted(dir.Entries()), (std::vector<std::string>{"full", "null"}));
}

// The replaced file keeps its permissions and, when the process may give files away, its owner.
TEST_P(EveryWriter, AReplacedFileKeepsItsModeAndOwnership) {
    bmptest::TempDir dir;
    const std::string path = dir.File("kept");
    std::ofstream(path) << "old";
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const bool owners = geteuid() == 0 && chown(path.c_str(), 4321, 4322) == 0;
    EXPECT_EQ(Failure(path), "");
    EXPECT_TRUE(Written(path));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (!owners) GTEST_SKIP() << "not root: the owner cannot be changed, the mode was checked";
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

// On a disk with no room left the write fails with ENOSPC and the old file stays as it was. The
// disk is a tiny tmpfs mounted in a mount namespace of a child's own, which goes with the child;
// without the privilege to make one the test is skipped.
TEST_P(EveryWriter, AFullDiskKeepsTheOldFile) {
    bmptest::TempDir dir;
    const std::string disk = dir.File("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    const std::string path = disk + "/file", old = "the old contents\n";
    enum : int { kKept = 0, kNoNamespace = 77, kSetupFailed = 78, kNoError = 2, kOtherError = 3, kChanged = 4 };
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(kNoNamespace);
        { std::ofstream(path) << old; }
        {  // fill every page that is left
            int fd = open((disk + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
            std::string page(4096, 'f');
            while (fd >= 0 && write(fd, page.data(), page.size()) > 0) {}
            if (fd < 0 || errno != ENOSPC) _exit(kSetupFailed);
            close(fd);
        }
        std::string failure = Failure(path);
        int code = failure.empty() ? kNoError
                   : failure.find(std::strerror(ENOSPC)) == std::string::npos ? kOtherError
                   : ReadFile(path) != old ? kChanged
                   : EntriesOf(disk).size() != 2 ? kChanged
                   : kKept;
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kNoNamespace) GTEST_SKIP() << "cannot mount a private tmpfs here (needs root)";
    EXPECT_EQ(WEXITSTATUS(status), kKept) << "2: no error, 3: not ENOSPC, 4: the old file changed or a temporary "
                                             "was left, 78: the disk could not be filled";
}

INSTANTIATE_TEST_SUITE_P(Writers, EveryWriter, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& i) { return std::string(i.param.name); });

}  // namespace
