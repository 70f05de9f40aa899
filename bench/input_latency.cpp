// Input to picture: from a pointer motion that XTest makes to the presented frame whose OnGLPaint
// saw it, read back from the screen through a second client, on a 640 x 480 TOpenGL. The paint
// clears to a colour made from the last position OnMouseMove reported (which invalidates, as a
// program that follows the mouse does), so the frame that saw the motion is told apart on the
// screen. Baseline: one paint cycle (Repaint) of the same control, in turns with the path in the
// same run (paired_timing.hpp). Needs an X server: run it under tools/testx/run-under-xvfb.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include <OpenGL.h>
#include <vcl/Forms.hpp>

#include "backends/backend.hpp"
#include "interactive/x_driver.hpp"
#include "paired_timing.hpp"
#include "ratio_reporter.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

// The colour of the frame that saw the pointer at x: every x of the control has its own.
TColor ColorFor(int x) { return static_cast<TColor>((x & 0xFF) | (40 + 80 * (x >> 8)) << 8 | 200 << 16); }

struct FollowingTheMouse {
    TForm* form = nullptr;
    TOpenGL* gl = nullptr;
    int seenX = -1;     // OnMouseMove's last x
    int paintedX = -1;  // the x the last paint drew
    int paints = 0;

    FollowingTheMouse() {
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 640, 480);
        gl = new TOpenGL(form);
        gl->SetParent(form);
        gl->SetAlign(alClient);
        gl->SetOnMouseMove([this](TObject*, TShiftState, int x, int) {
            seenX = x;
            gl->Invalidate();
        });
        gl->SetOnGLPaint([this](TObject*) {
            const TColor c = ColorFor(seenX < 0 ? 0 : seenX);
            glClearColor((c & 0xFF) / 255.0f, (c >> 8 & 0xFF) / 255.0f, (c >> 16 & 0xFF) / 255.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            paintedX = seenX;
            ++paints;
        });
        form->Show();
    }
    ~FollowingTheMouse() { delete form; }

    // The message loop until done(), with a heartbeat so that a motion that never comes ends it
    // (false) after a few seconds instead of waiting for ever.
    template <class Done>
    bool Pump(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Application->HandleMessage();
        }
        return true;
    }
};

void InputToPicture(benchmark::State& state) {
    if (std::string(vcl::backends::Chosen().name) != "x11") {
        state.SkipWithError("needs an X server: run it under tools/testx/run-under-xvfb");
        return;
    }
    xdriver::Driver driver;
    if (!driver.Connected()) {
        state.SkipWithError("no second client with XTest on the display");
        return;
    }
    FollowingTheMouse scene;
    const xdriver::XWindowId target = xdriver::XWindowOf(scene.gl->Handle());
    const UINT_PTR heartbeat = SetTimer(nullptr, 0, 100, nullptr);
    // The screen shows the frame of x (read until it does: the product's frame and this read
    // travel on different connections).
    auto screenShows = [&](int x) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (driver.ScreenColorAt(target, x < 0 ? 0 : x, 240) != ColorFor(x < 0 ? 0 : x))
            if (std::chrono::steady_clock::now() > end) return false;
        return true;
    };
    bool lost = !scene.Pump([&] { return scene.paints > 0 && scene.paintedX == scene.seenX; }) ||
                !screenShows(scene.paintedX);

    int step = 0;
    auto motionToScreen = [&] {
        const int x = 20 + (step++ * 37) % 600;  // never the same x twice running
        driver.MoveTo(target, x, 240);
        lost = lost || !scene.Pump([&] { return scene.paintedX == x; }) || !screenShows(x);
    };
    auto paintCycle = [&] { scene.gl->Repaint(); };
    paired::Run(state, 20, motionToScreen, paintCycle);
    KillTimer(nullptr, heartbeat);
    if (lost) state.SkipWithError("a motion never reached a paint");
}

BENCHMARK(InputToPicture)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    RunWithRepeatedRuns(argc, argv, reporter);
    const std::string name = "InputToPicture/iterations:10/real_time";
    reporter.PrintCounter("input to picture at 640 x 480, median ms:", name, "path_ms");
    reporter.PrintCounter("one paint cycle (Repaint), median ms:", name, "raw_ms");
    reporter.PrintCounter("input to picture / paint cycle:", name, "ratio");
    return 0;
}
