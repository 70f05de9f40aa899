// Losing the X server: a program that paints in a loop on a server of its own, which is then
// killed. The program must learn of it from the backend (ConnectionError naming the display) and
// end by itself within a second, never hang in Xlib or Mesa, never die of SIGPIPE or of Xlib's
// exit. The program is this test program again, started as a child with its own private Xvfb
// (this process's connection is to the suite's server, and the backend opens once per process).
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backends/backend.hpp"
#include "backends/backend_error.hpp"

extern char** environ;

namespace {

using namespace vcl;
using namespace vcl::backends;
using Clock = std::chrono::steady_clock;

constexpr const char* kReportFd = "LUMIVANE_LOSS_REPORT_FD";
constexpr const char* kLoop = "LUMIVANE_LOSS_LOOP";  // "pump": paints and pumps; "paint": only paints

void Say(int fd, const std::string& text) {
    const ssize_t written = write(fd, text.data(), text.size());
    (void)written;
}

void Ignore(const WindowEvent&) {}

int DoubleBufferedWindowFormat(const Backend& b) {
    const DWORD wanted = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    for (int f = 1; f <= b.PixelFormatCount(); ++f) {
        PIXELFORMATDESCRIPTOR pfd{};
        if (b.DescribePixelFormat(f, &pfd) && (pfd.dwFlags & wanted) == wanted && !(pfd.dwFlags & PFD_NEED_PALETTE))
            return f;
    }
    return 0;
}

// The painting program: a window with a double-buffered context, drawn frame after frame. It
// says "painting" once frames reach the screen, then goes on until the backend reports the loss,
// and says what the backend said.
TEST(X11ConnectionLossChild, DISABLED_PaintsUntilItsServerGoes) {
    const char* reportText = std::getenv(kReportFd);
    const char* loop = std::getenv(kLoop);
    if (!reportText || !loop) GTEST_SKIP() << "started by X11ConnectionLoss only";
    const int report = std::atoi(reportText);
    const bool pumps = std::strcmp(loop, "pump") == 0;
    const Backend& b = Active();
    ASSERT_STREQ(b.name, "x11");
    Surface* s = b.CreateSurface(nullptr, 64, 64);
    ASSERT_NE(s, nullptr);
    b.PlaceSurface(s, 0, 0, true);
    ASSERT_TRUE(b.SetSurfaceFormat(s, DoubleBufferedWindowFormat(b)));
    Context* context = b.CreateContext(s);
    ASSERT_NE(context, nullptr);

    bool said = false;
    for (long frame = 0; !b.ConnectionError(); ++frame) {
        bool shown = b.MakeCurrent(s, context);
        if (shown) {
            glClearColor(static_cast<float>(frame & 1), 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            shown = b.SwapBuffers(s);
        }
        if (pumps) b.PumpEvents(Ignore);
        if (shown && !said && frame >= 3) {
            Say(report, "painting\n");
            said = true;
        }
    }
    Say(report, std::string(b.ConnectionError()) + "\n");

    // From now on everything answers at once, without the server.
    EXPECT_EQ(b.EventDescriptor(), -1);
    EXPECT_FALSE(b.PumpEvents(Ignore));
    EXPECT_FALSE(b.MakeCurrent(s, context));
    EXPECT_FALSE(b.SwapBuffers(s));
    // ... and each failure gives the loss as its cause, which the win32 layer maps to
    // ERROR_CONNECTION_ABORTED.
    EXPECT_EQ(vcl::backends::LastBackendError().source, vcl::backends::ErrorSource::X);
    EXPECT_EQ(vcl::backends::LastBackendError().code, 0);
    EXPECT_STREQ(vcl::backends::LastBackendError().text, b.ConnectionError());
    EXPECT_EQ(b.CreateSurface(nullptr, 10, 10), nullptr);
    int x = 0, y = 0;
    EXPECT_FALSE(b.QueryPointer(&x, &y));
    b.SetSurfaceTitle(s, "gone");
    b.ActivateSurface(s);
    b.SetSurfaceCursor(s, PointerShape::Wait);
    b.DeleteContext(context);
    b.DestroySurface(s);
}

// A private Xvfb, started with -displayfd so that it picks a free display itself.
struct PrivateServer {
    pid_t pid = -1;
    std::string display;  // ":N"
};

bool ReadLine(int fd, std::string* line, Clock::time_point deadline) {
    char c = 0;
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (poll(&p, 1, static_cast<int>(std::max<long long>(left, 1))) != 1) continue;
        if (read(fd, &c, 1) != 1) return false;
        if (c == '\n') return true;
        *line += c;
    }
    return false;
}

PrivateServer StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const std::string fdText = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
                          nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 2);
        execvp("Xvfb", const_cast<char* const*>(argv));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    const bool started = pid > 0 && ReadLine(fds[0], &number, Clock::now() + std::chrono::seconds(20));
    close(fds[0]);
    if (!started) {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        return {};
    }
    return {pid, ":" + number};
}

// Starts this program as the painting child on the display; its report comes through *report.
pid_t StartPainter(const std::string& display, const char* loop, int* report) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
    // Everything the child needs is made before fork: after it only exec is safe in a process
    // that has threads (Mesa's).
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("LUMIVANE_", 0) != 0 && entry.rfind("GTEST_", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("LUMIVANE_BACKEND=x11");
    env.push_back(std::string(kReportFd) + "=" + std::to_string(fds[1]));
    env.push_back(std::string(kLoop) + "=" + loop);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const char* argv[] = {self, "--gtest_filter=X11ConnectionLossChild.*", "--gtest_also_run_disabled_tests",
                          nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        execve(self, const_cast<char* const*>(argv), envp.data());
        _exit(127);
    }
    close(fds[1]);
    *report = fds[0];
    return pid;
}

TEST(X11ConnectionLoss, APaintingProgramLearnsThatItsServerWentAndEndsWithinASecond) {
    struct Case {
        const char* what;
        const char* loop;
        int signal;
    };
    const Case cases[] = {
        {"painting and pumping, the server killed", "pump", SIGKILL},
        {"painting and pumping, the server terminated", "pump", SIGTERM},
        {"only painting, the server killed", "paint", SIGKILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateServer server = StartXvfb();
        ASSERT_GT(server.pid, 0) << "Xvfb did not start";
        int report = -1;
        const pid_t painter = StartPainter(server.display, c.loop, &report);
        ASSERT_GT(painter, 0);

        std::string line;
        const bool painting = ReadLine(report, &line, Clock::now() + std::chrono::seconds(30));
        kill(server.pid, c.signal);
        const auto deadline = Clock::now() + std::chrono::seconds(1);
        waitpid(server.pid, nullptr, 0);
        if (!painting) {
            kill(painter, SIGKILL);
            waitpid(painter, nullptr, 0);
            close(report);
            FAIL() << "the child never painted (it said \"" << line << "\")";
        }

        // The child must be gone by the deadline; its report is read as it comes.
        int status = 0;
        bool ended = false;
        std::string said;
        std::string next;  // a line may arrive across several of the short reads
        while (!ended && Clock::now() < deadline) {
            ended = waitpid(painter, &status, WNOHANG) == painter;
            if (!ended && ReadLine(report, &next, std::min(deadline, Clock::now() + std::chrono::milliseconds(10)))) {
                said = next;
                next.clear();
            }
        }
        if (!ended) {
            kill(painter, SIGKILL);
            waitpid(painter, nullptr, 0);
        }
        std::string rest;
        if (said.empty() && ReadLine(report, &next, Clock::now() + std::chrono::milliseconds(100))) said = next;
        close(report);

        ASSERT_TRUE(ended) << "the child was still running 1 s after its server went";
        ASSERT_FALSE(WIFSIGNALED(status)) << "the child died of " << strsignal(WTERMSIG(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's checks after the loss failed";
        EXPECT_EQ(said, "lost the connection to the X display \"" + server.display + "\" (the server closed it)");
    }
}

}  // namespace
