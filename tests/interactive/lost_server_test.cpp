// A running program whose X server dies: lumivane-interactive (tools/testx), a form repainted by
// a TTimer under Application->Run, on an Xvfb of its own that the test kills while it runs. The
// program must end promptly by itself with a non-zero status and say which display went, rather
// than hang, or die of SIGPIPE writing to the dead connection. It runs several times: how the
// death reaches the program (mid-frame, mid-wait) differs from run to run.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "interactive/interactive_support.hpp"
#include "interactive/private_xvfb.hpp"

namespace {

using namespace std::chrono_literals;

const char* const kProgram = LUMIVANE_BINARY_DIR "/tools/testx/lumivane-interactive";

// The program on a display, with its standard output and error read through pipes.
class Program {
public:
    explicit Program(const std::string& display) {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
            // What a program started from a shell gets: writing to a closed socket kills it
            // unless the program itself sees to that.
            signal(SIGPIPE, SIG_DFL);
            setenv("DISPLAY", display.c_str(), 1);
            setenv("LUMIVANE_BACKEND", "x11", 1);
            execl(kProgram, kProgram, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
        exited_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    }
    ~Program() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {out_, err_, exited_})
            if (fd >= 0) close(fd);
    }

    // Whether it printed the line (before the deadline, or before ending).
    bool Says(const std::string& line, std::chrono::milliseconds deadline) {
        std::string got;
        pollfd p{out_, POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, static_cast<int>(deadline.count())) == 1 && read(out_, &c, 1) == 1) {
            if (c != '\n') got += c;
            else if (got == line) return true;
            else got.clear();
        }
        return false;
    }

    // Whether it ended before the deadline; then Status() is its wait status.
    bool EndsWithin(std::chrono::milliseconds deadline) {
        pollfd p{exited_, POLLIN, 0};
        if (exited_ < 0 || poll(&p, 1, static_cast<int>(deadline.count())) != 1) return false;
        reaped_ = waitpid(pid_, &status_, 0) == pid_;
        return reaped_;
    }
    int Status() const { return status_; }

    // What it wrote on stderr (all of it, once it has ended).
    std::string Errors() {
        std::string all;
        char buffer[4096];
        fcntl(err_, F_SETFL, O_NONBLOCK);
        for (long n; (n = read(err_, buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<std::size_t>(n));
        return all;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1, exited_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

TEST(LostServer, ARunningFormEndsWithinASecondNamingTheDisplay) {
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        interactive::PrivateXvfb server;
        ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
        Program program(server.Display());
        ASSERT_TRUE(program.Says("running", 30s)) << "it never ran: " << program.Errors();
        server.Kill();
        ASSERT_TRUE(program.EndsWithin(1s)) << "still running a second after its X server died";
        const int status = program.Status();
        EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status)
                                          << (WTERMSIG(status) == SIGPIPE ? " (SIGPIPE)" : "");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "exit status " << WEXITSTATUS(status);
        const std::string errors = program.Errors();
        EXPECT_NE(errors.find(server.Display()), std::string::npos)
            << "the message does not name " << server.Display() << ": " << errors;
    }
}

}  // namespace
