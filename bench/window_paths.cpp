// Ways of putting frames on a screen, the first of them once more, in one interleaved run, printed
// last as a Markdown table per size (1920 x 1080, 640 x 480) with each row's ratio to its raw
// baseline:
//   raw EGL pbuffer (headless)   EGL on Mesa's surfaceless platform, presented as the headless
//                                backend presents (window_paths/raw_pbuffer.cpp)
//   Lumivane headless            a TOpenGL with LUMIVANE_BACKEND=headless         vs raw EGL pbuffer
//   raw EGL pbuffer, again       the raw pbuffer program in a second process      vs raw EGL pbuffer
//   raw GLX window               a GLX window on $DISPLAY (window_paths/raw_window.cpp)
//   raw EGL window               an EGL window on $DISPLAY (the same program)
//   Lumivane x11, GLX            a TOpenGL with LUMIVANE_X11_GL=glx               vs raw GLX window
//   Lumivane x11, EGL            a TOpenGL with LUMIVANE_X11_GL=egl               vs raw EGL window
// and the peer toolkits' rows, each a window of that toolkit with a GLX context on $DISPLAY, vsync
// off, painted and presented as a program of that toolkit does it:
//   GLFW window                  glfwSwapBuffers, glfwPollEvents (window_paths/peer_glfw.cpp)
//   FLTK Fl_Gl_Window            draw() through redraw() and Fl::flush() (window_paths/peer_fltk.cpp)
//   Qt 5 QOpenGLWindow           paintGL() through update() and the event loop (peer_qt_window.cpp)
//   Qt 5 QOpenGLWidget           the same, composed by the widget's window (peer_qt_widget.cpp)
// A peer row is built only when its library (libglfw3-dev, libfltk1.3-dev, qtbase5-dev) was found
// at configure time; the printout names the ones left out. After each table, the control's x11
// rows are set against the fastest peer of each column, which they are to match or beat.
// Columns: clear + present (frames per second), the small scene (a lit torus of 576 triangles from
// vertex arrays, the same GL calls in every row: window_paths/frame_work.hpp; frames per second),
// and a capture (milliseconds: for raw rows a clear, present and glReadPixels of the surface's
// buffer, for peer rows a clear read back the toolkit's way (glReadPixels of the back buffer after
// painting, for Qt its grabFramebuffer(), which for the QOpenGLWidget paints the widget's
// framebuffer object afresh and reads it, presenting nothing), for the control's rows GetOpenGLBmp).
//
// Two processes of one program doing the same GL work can lie several percent apart, more on a
// machine that others are using, so the second raw pbuffer row shows how far apart two processes of
// the same work come out in this run: a control row's ratio says something only where it stands
// further from 1 than that row's. A ratio is the median
// over the rounds of the row's figure over its baseline's in the same round, so that a change of the
// machine's load from one round to the next moves both.
//
// Xvfb presents an EGL window's frame (a PutImage of 8 MB at 1920 x 1080) at one of two speeds:
// quickly while it reads each frame into memory it read the last one into, about 2.5 times more
// slowly while it gives that memory back after each frame and faults fresh pages in for the next
// (some 2000 page faults of the server's a frame; its minflt in /proc/PID/stat shows which). A
// freshly started server ran both EGL rows in the slow way, alike; one that had been up for a
// while ran the raw EGL window the quick way and the control's the slow way, and the control's
// x11 EGL ratio then reads 2 to 3. Compare the EGL rows on a fresh server.
//
// The GL path of the control is chosen once per process, so every row runs in a program of its
// own, started once and then given turns (window_paths/turns.hpp): each round gives every row one
// turn, in an order shuffled afresh each round after the first; figures are the medians over the
// rounds. A turn makes its surface and takes it away again, so that during a turn no other
// window is mapped. The raw windows sit beside the control's place, so 1920 x 1080 needs a screen
// of 3840 x 1080 or more (Xvfb -screen 0 3840x1200x24); a size the screen cannot hold, and every X
// row without DISPLAY, is reported as skipped, with the reason.
//   bench_window_paths [--rounds=N] [benchmark flags]     24 rounds unless told
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "paired_timing.hpp"
#include "ratio_reporter.hpp"

extern char** environ;

namespace {

struct Row {
    const char* name;
    const char* program;   // built beside this one
    const char* argument;  // or null
    const char* backend;   // LUMIVANE_BACKEND for it, or null
    const char* glPath;    // LUMIVANE_X11_GL for it, or null
    bool window;           // on the X server of $DISPLAY
    int baseline;          // the raw row it is measured against, or -1 for a raw row
    bool peer;             // another toolkit's window, which the control's x11 rows are held to
};

// Every raw row comes before the control's rows that it is the baseline of: the first round then
// learns that a baseline cannot run before it turns to the rows measured against it. The peer
// toolkits' rows are the ones this build found the libraries of.
constexpr Row kRows[] = {
    {"raw EGL pbuffer (headless)", "window_paths_raw_pbuffer", nullptr, nullptr, nullptr, false, -1, false},
    {"Lumivane headless", "window_paths_lumivane", nullptr, "headless", nullptr, false, 0, false},
    {"raw EGL pbuffer, again", "window_paths_raw_pbuffer", nullptr, nullptr, nullptr, false, 0, false},
    {"raw GLX window", "window_paths_raw_window", "glx", nullptr, nullptr, true, -1, false},
    {"raw EGL window", "window_paths_raw_window", "egl", nullptr, nullptr, true, -1, false},
    {"Lumivane x11, GLX", "window_paths_lumivane", nullptr, "x11", "glx", true, 3, false},
    {"Lumivane x11, EGL", "window_paths_lumivane", nullptr, "x11", "egl", true, 4, false},
#ifdef LUMIVANE_WINDOW_PATHS_GLFW
    {"GLFW window (GLX)", "window_paths_glfw", nullptr, nullptr, nullptr, true, -1, true},
#endif
#ifdef LUMIVANE_WINDOW_PATHS_FLTK
    {"FLTK Fl_Gl_Window (GLX)", "window_paths_fltk", nullptr, nullptr, nullptr, true, -1, true},
#endif
#ifdef LUMIVANE_WINDOW_PATHS_QT_WINDOW
    {"Qt 5 QOpenGLWindow (GLX)", "window_paths_qt_window", nullptr, nullptr, nullptr, true, -1, true},
#endif
#ifdef LUMIVANE_WINDOW_PATHS_QT_WIDGET
    {"Qt 5 QOpenGLWidget (GLX)", "window_paths_qt_widget", nullptr, nullptr, nullptr, true, -1, true},
#endif
};
constexpr std::size_t kRowCount = std::size(kRows);

// The peer toolkits a build may have rows of, by the program of their first row.
struct PeerLibrary {
    const char* name;
    const char* package;  // what configure looks for
    const char* program;
};
constexpr PeerLibrary kPeerLibraries[] = {
    {"GLFW", "libglfw3-dev", "window_paths_glfw"},
    {"FLTK", "libfltk1.3-dev", "window_paths_fltk"},
    {"Qt 5", "qtbase5-dev", "window_paths_qt_window"},
};

bool Built(const PeerLibrary& peer) {
    return std::any_of(std::begin(kRows), std::end(kRows), [&](const Row& r) { return std::strcmp(r.program, peer.program) == 0; });
}

// Frames of each kind in one turn (and 50 ms of each at least): a few tenths of a second for the
// slowest row at 1920 x 1080.
constexpr int kClears = 24, kScenes = 16, kCaptures = 8;
// The pause after a window row's turn: several of the slowest row's frames.
constexpr useconds_t kSettleMicroseconds = 60000;
// A turn that has not answered by then is taken for a hung row.
constexpr int kTurnTimeoutMs = 120000;

struct Figures {
    double clearMs = 0, sceneMs = 0, captureMs = 0;
};

// One row's program, started once and given turns over a pipe each way.
class RowProcess {
public:
    bool Start(const Row& row, std::string& why) {
        // Close-on-exec, so that no other row's program holds this one's input open.
        int commands[2], answers[2];
        if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) {
            why = std::string("pipe: ") + std::strerror(errno);
            return false;
        }
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("LUMIVANE_BACKEND=", 0) != 0 && entry.rfind("LUMIVANE_X11_GL=", 0) != 0) env.push_back(entry);
        }
        if (row.backend) env.push_back(std::string("LUMIVANE_BACKEND=") + row.backend);
        if (row.glPath) env.push_back(std::string("LUMIVANE_X11_GL=") + row.glPath);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string path = std::string(LUMIVANE_BENCH_DIR) + "/" + row.program;
        std::string argument = row.argument ? row.argument : "";
        char* argv[] = {path.data(), row.argument ? argument.data() : nullptr, nullptr};
        pid_ = fork();
        if (pid_ == 0) {
            dup2(commands[0], STDIN_FILENO);
            dup2(answers[1], STDOUT_FILENO);
            for (int fd : {commands[0], commands[1], answers[0], answers[1]}) close(fd);
            execve(argv[0], argv, envp.data());
            _exit(127);
        }
        close(commands[0]);
        close(answers[1]);
        to_ = fdopen(commands[1], "w");
        from_ = answers[0];
        if (pid_ < 0 || !to_) {
            why = std::string("cannot start ") + path + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }

    // One turn at w x h; false with why when the row cannot run it.
    bool Turn(int w, int h, Figures& f, std::string& why) {
        std::fprintf(to_, "%d %d %d %d %d\n", w, h, kClears, kScenes, kCaptures);
        if (std::fflush(to_) != 0) return Ended(why);
        std::string line;
        for (char c = 0; c != '\n';) {
            pollfd p{from_, POLLIN, 0};
            if (poll(&p, 1, kTurnTimeoutMs) != 1) {
                kill(pid_, SIGKILL);
                why = "no answer in " + std::to_string(kTurnTimeoutMs / 1000) + " s";
                return false;
            }
            if (read(from_, &c, 1) != 1) return Ended(why);
            line += c;
        }
        if (std::sscanf(line.c_str(), "ok %lf %lf %lf", &f.clearMs, &f.sceneMs, &f.captureMs) == 3) return true;
        why = line.rfind("skip ", 0) == 0 ? line.substr(5, line.size() - 6) : "unreadable answer: " + line;
        return false;
    }

    // End of input ends the program; its status is collected here.
    ~RowProcess() {
        if (to_) std::fclose(to_);
        if (from_ >= 0) close(from_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }

private:
    bool Ended(std::string& why) {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
            pid_ = -1;
            why = WIFSIGNALED(status) ? std::string("its program died of ") + strsignal(WTERMSIG(status))
                                      : "its program ended with status " + std::to_string(WEXITSTATUS(status));
        } else {
            why = "its program is gone";
        }
        return false;
    }

    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    int from_ = -1;
};

// Each row's figures of every round at one size, or why it has none.
struct RowFigures {
    std::vector<double> clearMs, sceneMs, captureMs;
    std::string skipped;
};
using Table = std::array<RowFigures, kRowCount>;

std::array<std::unique_ptr<RowProcess>, kRowCount> processes;
std::array<std::string, kRowCount> notStarted;
std::map<std::pair<int, int>, Table, std::greater<>> tables;  // the larger size first

void StartRows() {
    const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    for (std::size_t i = 0; i < kRowCount; ++i) {
#ifndef LUMIVANE_WINDOW_PATHS_X11
        if (kRows[i].window) {
            notStarted[i] = "this build has no X11";
            continue;
        }
#endif
        if (kRows[i].window && !display) {
            notStarted[i] = "no DISPLAY";
            continue;
        }
        auto process = std::make_unique<RowProcess>();
        if (process->Start(kRows[i], notStarted[i])) processes[i] = std::move(process);
    }
}

// A turn of row i. A row that fails one is given it once more, in its program started afresh (a
// server that reset the program's connection as it opened, say), and only a second failure at
// this size skips it.
bool TurnWithOneRetry(std::size_t i, int w, int h, Figures& f, bool& retried, std::string& why) {
    if (processes[i]->Turn(w, h, f, why)) return true;
    if (retried) return false;
    retried = true;
    const std::string first = why;
    processes[i].reset();  // its input closed, the program ends and is collected
    auto again = std::make_unique<RowProcess>();
    if (!again->Start(kRows[i], why)) {
        why = first + "; started again: " + why;
        notStarted[i] = why;  // no program for the sizes still to come
        return false;
    }
    processes[i] = std::move(again);
    if (!processes[i]->Turn(w, h, f, why)) {
        why = first + "; started again: " + why;
        return false;
    }
    std::fprintf(stderr, "bench_window_paths: %s was started again after: %s\n", kRows[i].name, first.c_str());
    why.clear();
    return true;
}

void Rounds(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Table& table = tables[{w, h}];
    for (std::size_t i = 0; i < kRowCount; ++i)
        if (!processes[i]) table[i].skipped = notStarted[i];
    // Round 0 takes the rows in their order (see kRows); every later round in an order of its
    // own, shuffled from the round's number: a row that always followed the same row would carry
    // what that one leaves behind (the server's memory, the cores' clocks) into all its figures.
    std::array<bool, kRowCount> retried{};
    std::vector<std::size_t> order(kRowCount);
    std::iota(order.begin(), order.end(), std::size_t{0});
    unsigned round = 0;
    for (auto _ : state) {
        if (round > 0) {
            std::mt19937 shuffle(round);
            std::shuffle(order.begin(), order.end(), shuffle);
        }
        ++round;
        for (const std::size_t i : order) {
            RowFigures& row = table[i];
            if (!row.skipped.empty()) continue;
            if (kRows[i].baseline >= 0 && !table[kRows[i].baseline].skipped.empty()) {
                row.skipped = std::string("its baseline (") + kRows[kRows[i].baseline].name + ") was skipped";
                continue;
            }
            Figures f;
            const bool answered = TurnWithOneRetry(i, w, h, f, retried[i], row.skipped);
            // A window row's last frame may still be on its way into the X server when the row
            // answers (an EGL window's frames go through the socket, 8 MB each at 1920 x 1080); the
            // next row starts once the server has had the time to take it in, or the row after an
            // EGL row would pay for its frame.
            if (kRows[i].window) usleep(kSettleMicroseconds);
            if (!answered) continue;
            row.clearMs.push_back(f.clearMs);
            row.sceneMs.push_back(f.sceneMs);
            row.captureMs.push_back(f.captureMs);
        }
    }
}

double LoadAverage() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

// The median over the rounds of path / raw in the same round. A row's figures are those of the
// rounds from the first on, up to the round it stopped in, so the two lists pair up from the start.
std::string Ratio(const std::vector<double>& path, const std::vector<double>& raw) {
    std::vector<double> ratios;
    for (std::size_t k = 0; k < std::min(path.size(), raw.size()); ++k)
        if (path[k] > 0 && raw[k] > 0) ratios.push_back(path[k] / raw[k]);
    if (ratios.empty()) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", paired::Median(ratios));
    return text;
}

void PrintTable(int w, int h, const Table& table) {
    std::printf("\n| %d × %d | clear + present (fps) | small scene (fps) | capture (ms) | × raw: clear | × raw: scene | "
                "× raw: capture |\n|---|---|---|---|---|---|---|\n",
                w, h);
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const RowFigures& row = table[i];
        if (row.clearMs.empty()) {
            std::printf("| %s | skipped: %s | | | | | |\n", kRows[i].name, row.skipped.empty() ? "no rounds" : row.skipped.c_str());
            continue;
        }
        const double clear = paired::Median(row.clearMs), scene = paired::Median(row.sceneMs),
                     capture = paired::Median(row.captureMs);
        std::string ratios = "| | |";
        if (const int b = kRows[i].baseline; b >= 0 && !table[b].clearMs.empty())
            ratios = Ratio(row.clearMs, table[b].clearMs) + " | " + Ratio(row.sceneMs, table[b].sceneMs) + " | " +
                     Ratio(row.captureMs, table[b].captureMs) + " |";
        // A row that stopped part of the way says after how many rounds, and why.
        const std::string name = row.skipped.empty() ? kRows[i].name
                                                     : std::string(kRows[i].name) + " (" + std::to_string(row.clearMs.size()) +
                                                           " rounds, then: " + row.skipped + ")";
        std::printf("| %s | %.0f | %.0f | %.3g | %s\n", name.c_str(), 1000.0 / clear, 1000.0 / scene, capture,
                    ratios.c_str());
    }
}

// The control's x11 rows against the fastest peer row of each column (by its median), round by round
// as against the raw rows: below 1 is faster than every peer toolkit doing the same work on the
// same server.
void PrintPeerComparison(int w, int h, const Table& table) {
    using Column = std::vector<double> RowFigures::*;
    constexpr Column kColumns[] = {&RowFigures::clearMs, &RowFigures::sceneMs, &RowFigures::captureMs};
    int fastest[std::size(kColumns)];
    bool anyPeer = false;
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        fastest[c] = -1;
        for (std::size_t i = 0; i < kRowCount; ++i) {
            if (!kRows[i].peer || (table[i].*kColumns[c]).empty()) continue;
            anyPeer = true;
            if (fastest[c] < 0 || paired::Median(table[i].*kColumns[c]) < paired::Median(table[fastest[c]].*kColumns[c]))
                fastest[c] = static_cast<int>(i);
        }
    }
    if (!anyPeer) return;
    std::printf("\n| %d × %d | × fastest peer: clear | × fastest peer: scene | × fastest peer: capture |\n|---|---|---|---|\n", w, h);
    for (std::size_t i = 0; i < kRowCount; ++i) {
        if (kRows[i].peer || !kRows[i].backend || std::strcmp(kRows[i].backend, "x11") != 0) continue;
        std::printf("| %s |", kRows[i].name);
        for (std::size_t c = 0; c < std::size(kColumns); ++c) {
            const std::vector<double>& mine = table[i].*kColumns[c];
            if (mine.empty() || fastest[c] < 0) {
                std::printf(" |");
                continue;
            }
            const int f = fastest[c];
            std::printf(" %s (%s) |", Ratio(mine, table[f].*kColumns[c]).c_str(), kRows[f].name);
        }
        std::printf("\n");
    }
}

// --rounds=N, taken out of the arguments before the benchmark library reads them.
int TakeRounds(std::vector<char*>& args) {
    int rounds = 24;
    for (auto a = args.begin(); a != args.end();) {
        if (*a && std::strncmp(*a, "--rounds=", 9) == 0) {
            rounds = std::max(1, std::atoi(*a + 9));
            a = args.erase(a);
        } else {
            ++a;
        }
    }
    return rounds;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);  // a row's program that died is reported, not fatal
    std::vector<char*> args(argv, argv + argc);
    const int rounds = TakeRounds(args);
    args.push_back(nullptr);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    for (const auto& [w, h] : {std::pair{1920, 1080}, {640, 480}})
        benchmark::RegisterBenchmark("Rounds", Rounds)->Args({w, h})->Iterations(rounds)->UseRealTime()->Unit(benchmark::kSecond);
    StartRows();
    const double loadBefore = LoadAverage();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double loadAfter = LoadAverage();
    for (auto& p : processes) p.reset();

    std::printf("\nMedians of %d rounds; a turn is %d clears, %d scenes and %d captures (and 50 ms of each at least) "
                "of each row, the rows taking turns. × raw: the median over the rounds of a frame's (or capture's) time over its raw "
                "baseline's in the same round, below 1 is faster; the second raw pbuffer row's shows how far two processes of the "
                "same program lie apart. "
                "Load average %.2f before, %.2f after.\n",
                rounds, kClears, kScenes, kCaptures, loadBefore, loadAfter);
    std::string notBuilt;
    for (const PeerLibrary& peer : kPeerLibraries)
        if (!Built(peer)) notBuilt += std::string(notBuilt.empty() ? "" : ", ") + peer.name + " (" + peer.package + ")";
    if (!notBuilt.empty())
        std::printf("Peer rows this build has not (their libraries were missing at configure time), left out: %s.\n",
                    notBuilt.c_str());
    for (const auto& [size, table] : tables) {
        PrintTable(size.first, size.second, table);
        PrintPeerComparison(size.first, size.second, table);
    }
    return 0;
}
