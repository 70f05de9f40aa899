// The child side of bench_window_paths: a row of the table in a process of its own (the GL path of
// the control is chosen once per process, and a raw GLX window beside a control on EGL does not
// survive in one). The parent sends one line per turn on standard input,
//     W H CLEARS SCENES CAPTURES
// and the child makes a surface of W x H, does the three kinds of frame that many times each, and
// for 50 ms at least (so that the fastest rows' figures stand above the scheduler's grain), after
// two of each that are not counted (they pay for what making the surface left to do), takes the
// surface away again and answers on its standard output
//     ok CLEAR_MS SCENE_MS CAPTURE_MS        milliseconds per frame of each kind
//     skip REASON                            the row cannot run at this size here
// End of input ends the child. Only one child works at a time, and its surface is the only one
// that exists during its turn, so no window covers another.
#pragma once

#include <GL/gl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace windowpaths {

// A row's surface for the length of one turn.
class TurnSurface {
public:
    virtual ~TurnSurface() = default;
    virtual void Clear() = 0;    // clear + present
    virtual void Scene() = 0;    // clear + the small scene + present
    virtual void Capture() = 0;  // a painted frame read back into memory
};

template <class Frame>
double MillisecondsPerFrame(int count, Frame&& frame) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kLeast = std::chrono::milliseconds(50);
    frame();
    frame();
    glFinish();
    const auto start = Clock::now();
    int frames = 0;
    while (frames < count || Clock::now() - start < kLeast) {
        frame();
        ++frames;
    }
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

// Serves turns until the parent closes standard input. open(w, h, why) makes the surface, or
// returns null with why saying what is missing. What the libraries print on standard output goes
// to standard error instead, so that only the answers reach the parent.
template <class Open>
int ServeTurns(Open&& open) {
    FILE* answers = fdopen(dup(STDOUT_FILENO), "w");
    if (!answers || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;
    int w = 0, h = 0, clears = 0, scenes = 0, captures = 0;
    while (std::scanf("%d %d %d %d %d", &w, &h, &clears, &scenes, &captures) == 5) {
        std::string why;
        std::unique_ptr<TurnSurface> surface = open(w, h, why);
        if (!surface) {
            std::fprintf(answers, "skip %s\n", why.empty() ? "no surface" : why.c_str());
        } else {
            const double clear = MillisecondsPerFrame(clears, [&] { surface->Clear(); });
            const double scene = MillisecondsPerFrame(scenes, [&] { surface->Scene(); });
            const double capture = MillisecondsPerFrame(captures, [&] { surface->Capture(); });
            surface.reset();
            std::fprintf(answers, "ok %.6f %.6f %.6f\n", clear, scene, capture);
        }
        std::fflush(answers);
    }
    return 0;
}

}  // namespace windowpaths
