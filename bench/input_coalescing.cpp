// A flood of pointer motion: 10,000 motions that XTest makes as fast as a client can, over a
// 640 x 480 TOpenGL whose OnMouseMove invalidates it (as a drag does), delivered through the
// message loop, which coalesces the motions waiting at retrieval into one WM_MOUSEMOVE. Timed
// from the first motion sent to the last one seen by OnMouseMove; reports motions per second,
// how many OnMouseMove calls and paints the 10,000 cost. Baseline: the same motions over a plain
// window of a raw Xlib client that reads each one (XNextEvent), in turns with the path in the
// same run (paired_timing.hpp). Needs an X server: run it under tools/testx/run-under-xvfb.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <OpenGL.h>
#include <vcl/Forms.hpp>

#include "backends/backend.hpp"
#include "interactive/x_driver.hpp"
#include "paired_timing.hpp"
#include "ratio_reporter.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

constexpr int kMotions = 10000;
constexpr int kEndX = 3, kEndY = 3;  // where the last motion goes; no motion of the flood does

// The flood over w from another client (its own connection, its own thread), then the motion
// to (kEndX, kEndY) that tells the receiver it is over.
void Flood(xdriver::Driver& sender, xdriver::XWindowId w) {
    static const std::vector<int> points = [] {
        std::vector<int> xy;
        for (int i = 0; i < kMotions; ++i) {
            xy.push_back(10 + i % 600);
            xy.push_back(10 + (i / 600) % 400);
        }
        xy.push_back(kEndX);
        xy.push_back(kEndY);
        return xy;
    }();
    sender.MoveThrough(w, points.data(), kMotions + 1);
}

void MotionFlood(benchmark::State& state) {
    if (std::string(vcl::backends::Chosen().name) != "x11") {
        state.SkipWithError("needs an X server: run it under tools/testx/run-under-xvfb");
        return;
    }
    xdriver::Driver sender, raw;
    if (!sender.Connected() || !raw.Connected()) {
        state.SkipWithError("no second client with XTest on the display");
        return;
    }
    TForm* form = new TForm(nullptr);
    form->SetBounds(0, 0, 640, 480);
    TOpenGL* gl = new TOpenGL(form);
    gl->SetParent(form);
    gl->SetAlign(alClient);
    long mouseMoves = 0, paints = 0;
    bool atEnd = false;
    gl->SetOnMouseMove([&](TObject*, TShiftState, int x, int y) {
        ++mouseMoves;
        atEnd = x == kEndX && y == kEndY;
        gl->Invalidate();
    });
    gl->SetOnGLPaint([&](TObject*) { ++paints; });
    form->Show();
    const xdriver::XWindowId product = xdriver::XWindowOf(gl->Handle());
    // The raw client's window, beside the form.
    const xdriver::XWindowId plain = raw.Cover(raw.Root(), 660, 0, 600, 480, 0x202020);
    raw.WatchMotion(plain);
    while (paints == 0) Application->HandleMessage();

    const UINT_PTR heartbeat = SetTimer(nullptr, 0, 100, nullptr);
    long runs = 0, totalMoves = 0, totalPaints = 0;
    bool lost = false;
    auto throughTheLoop = [&] {
        sender.MoveTo(sender.Root(), 1270, 1010);  // off both windows between runs
        Application->ProcessMessages();
        mouseMoves = paints = 0;
        atEnd = false;
        std::thread flood(Flood, std::ref(sender), product);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!atEnd && !(lost = std::chrono::steady_clock::now() > end)) Application->HandleMessage();
        flood.join();
        Application->ProcessMessages();  // the paint the last motion asked for
        ++runs;
        totalMoves += mouseMoves;
        totalPaints += paints;
    };
    auto rawClient = [&] {
        sender.MoveTo(sender.Root(), 1270, 1010);
        std::thread flood(Flood, std::ref(sender), plain);
        lost = lost || raw.MotionsUntil(plain, kEndX, kEndY) < 0;
        flood.join();
    };
    paired::Run(state, 2, throughTheLoop, rawClient);
    KillTimer(nullptr, heartbeat);
    raw.Uncover(plain);
    delete form;
    if (lost) {
        state.SkipWithError("the flood's last motion never arrived");
        return;
    }
    state.counters["motions_per_s"] = kMotions / (state.counters["path_ms"] / 1e3);
    state.counters["raw_motions_per_s"] = kMotions / (state.counters["raw_ms"] / 1e3);
    state.counters["mouse_moves"] = static_cast<double>(totalMoves) / static_cast<double>(runs);
    state.counters["paints"] = static_cast<double>(totalPaints) / static_cast<double>(runs);
}

BENCHMARK(MotionFlood)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    RunWithRepeatedRuns(argc, argv, reporter);
    const std::string name = "MotionFlood/iterations:3/real_time";
    reporter.PrintCounter("10,000 motions to OnMouseMove, per second:", name, "motions_per_s");
    reporter.PrintCounter("the same read by a raw Xlib client, per second:", name, "raw_motions_per_s");
    reporter.PrintCounter("OnMouseMove calls for the 10,000:", name, "mouse_moves");
    reporter.PrintCounter("paints for the 10,000:", name, "paints");
    reporter.PrintCounter("time through the loop / raw client:", name, "ratio");
    return 0;
}
