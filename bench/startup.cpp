// Start-up to the first presented frame: process start (fork) to the moment the program says its
// first frame was presented (startup/first_frame_signal.hpp), a TOpenGL program against a raw one
// doing the same, in alternation (paired_timing.hpp):
//   Headless   first_frame_lumivane with LUMIVANE_BACKEND=headless vs first_frame_raw_egl
//   X11        first_frame_lumivane on $DISPLAY vs first_frame_raw_glx (skipped without DISPLAY)
// The programs are built beside this one; each run starts one afresh, so every run pays for
// loading and relocating its libraries, as a user's start does. A run is timed from the fork to
// the program's byte; the program's exit, which the benchmark waits for before the next run, is
// not part of it.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "paired_timing.hpp"
#include "ratio_reporter.hpp"

extern char** environ;

namespace {

// Starts program with `backend` as LUMIVANE_BACKEND (null: left as it is), waits for its byte and
// then for its end; the milliseconds from the fork to the byte.
double RunToFirstFrame(benchmark::State& state, const char* program, const char* backend) {
    int fds[2];
    if (pipe(fds) != 0) {
        state.SkipWithError("pipe");
        return 0;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("LUMIVANE_BACKEND=", 0) != 0) env.emplace_back(*e);
    if (backend) env.push_back(std::string("LUMIVANE_BACKEND=") + backend);
    env.push_back("LUMIVANE_FIRST_FRAME_FD=" + std::to_string(fds[1]));
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string path = std::string(LUMIVANE_BENCH_DIR) + "/" + program;
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char byte = 0;
    const bool said = poll(&p, 1, 20000) == 1 && read(fds[0], &byte, 1) == 1;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!said) state.SkipWithError(program);
    return ms;
}

void Headless(benchmark::State& state) {
    paired::RunSelfTimed(
        state, 3, [&] { return RunToFirstFrame(state, "first_frame_lumivane", "headless"); },
        [&] { return RunToFirstFrame(state, "first_frame_raw_egl", nullptr); });
}

void X11(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no DISPLAY");
    paired::RunSelfTimed(
        state, 3, [&] { return RunToFirstFrame(state, "first_frame_lumivane", "x11"); },
        [&] { return RunToFirstFrame(state, "first_frame_raw_glx", nullptr); });
}

BENCHMARK(Headless)->UseRealTime()->MinTime(4.0);
BENCHMARK(X11)->UseRealTime()->MinTime(4.0);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    RunWithRepeatedRuns(argc, argv, reporter);
    reporter.PrintCounter("headless first frame (ms):", "Headless/min_time:4.000/real_time", "path_ms");
    reporter.PrintCounter("raw EGL pbuffer first frame (ms):", "Headless/min_time:4.000/real_time", "raw_ms");
    reporter.PrintCounter("x11 first frame (ms):", "X11/min_time:4.000/real_time", "path_ms");
    reporter.PrintCounter("raw GLX window first frame (ms):", "X11/min_time:4.000/real_time", "raw_ms");
    reporter.PrintCounter("start-up headless / raw EGL pbuffer:", "Headless/min_time:4.000/real_time", "ratio");
    reporter.PrintCounter("start-up x11 / raw GLX window:", "X11/min_time:4.000/real_time", "ratio");
    return 0;
}
