// A TOpenGL in an X window against raw windows on the same X server, each pair timed in
// alternation (paired_timing.hpp); run with DISPLAY set and LUMIVANE_X11_GL=glx. The raw baseline
// is a GLX window, as the peers draw, with the same kind of FBConfig (the screen's default
// visual, double-buffered, 8-8-8-8, depth 24, stencil 8). (A control on the EGL path beside raw
// GLX windows in one process dies in Mesa's first clear: the EGL path's own figures come from
// bench_paint_cycle on the X server, and the raw EGL window's from RawEgl here.)
//   Paint/W/H      Repaint (paint message, background rule, clear, present) vs glClear +
//                  glXSwapBuffers on the raw window, on a window that is not being captured
//   Capture/W/H    GetOpenGLBmp (a fresh paint, kept and read into a bitmap) vs clear + swap +
//                  glReadPixels of the raw window's back buffer into a buffer of one's own
//   RawEgl/W/H     a raw EGL window (eglSwapBuffers on X11) vs the raw GLX window: the other path's
//                  own limit, for the table
// The control's side pumps its messages after each frame, as a program's message loop does (the
// window system's events would otherwise pile up unread in Xlib's queue).
// Each raw window sits beside the control, so the screen must be twice as wide as the largest size
// (Xvfb -screen 0 3840x1200x24): the server copies only what shows of a window.
// Prints the milliseconds of each, then the ratios.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <OpenGL.h>
#include <vcl/Forms.hpp>
#include <vcl/Graphics.hpp>

#include "paired_timing.hpp"
#include "ratio_reporter.hpp"
#include "x11/raw_windows.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

// A form whose TOpenGL fills it, clearing to its background colour and drawing nothing else,
// painted `frames` times.
struct Control {
    TForm* form;
    TOpenGL* gl;
    Control(int w, int h, int frames = 1) {
        form = new TForm(nullptr);
        form->SetBounds(0, 0, w, h);
        gl = new TOpenGL(form);
        gl->SetParent(form);
        gl->SetBounds(0, 0, w, h);
        gl->SetColorUsedForBackground(true);
        gl->SetColor(0x00336699);
        form->Show();
        for (int i = 0; i < frames; ++i) {
            gl->Repaint();
            Application->ProcessMessages();
        }
    }
    ~Control() { delete form; }
};

// Runs path and baseline in alternation; whichever side starts a turn first binds its own
// context (in the turn's first run, which is not counted).
template <class Path, class Raw>
void Alternate(benchmark::State& state, int runsPerTurn, Path&& path, Raw& raw, void (Raw::*work)()) {
    bool rawBound = false;
    rawx::SavedBinding saved;
    paired::Run(
        state, runsPerTurn,
        [&] {
            if (rawBound) {
                saved.Restore();
                rawBound = false;
            }
            path();
        },
        [&] {
            if (!rawBound) {
                saved.Save();
                raw.Bind();
                rawBound = true;
            }
            (raw.*work)();
        });
    if (rawBound) saved.Restore();
    glFinish();
}

void Paint(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Control control(w, h);
    rawx::GlxWindow raw(w, h);
    if (!raw.Ok()) return state.SkipWithError("no GLX window");
    Alternate(
        state, 20,
        [&] {
            control.gl->Repaint();
            Application->ProcessMessages();
        },
        raw, &rawx::GlxWindow::Frame);
}

void Capture(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Control control(w, h);
    rawx::GlxWindow raw(w, h);
    if (!raw.Ok()) return state.SkipWithError("no GLX window");
    Alternate(
        state, 10,
        [&] {
            std::unique_ptr<TBitmap> bmp(control.gl->GetOpenGLBmp());
            benchmark::DoNotOptimize(bmp.get());
            Application->ProcessMessages();
        },
        raw, &rawx::GlxWindow::FrameAndRead);
}

void RawEgl(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    rawx::GlxWindow glx(w, h);
    rawx::EglWindow egl(w, h);
    if (!glx.Ok() || !egl.Ok()) return state.SkipWithError("no GLX or EGL window");
    bool eglBound = false;
    paired::Run(
        state, 10,
        [&] {
            if (!eglBound) {
                glx.Unbind();
                egl.Bind();
                eglBound = true;
            }
            egl.Frame();
        },
        [&] {
            if (eglBound) {
                egl.Unbind();
                eglBound = false;
            }
            glx.Bind();
            glx.Frame();
        });
    glFinish();
    egl.Unbind();
    glx.Unbind();
}

BENCHMARK(Paint)->Args({640, 480})->Args({1920, 1080})->UseRealTime()->MinTime(2.0);
BENCHMARK(Capture)->Args({640, 480})->Args({1920, 1080})->UseRealTime()->MinTime(2.0);
BENCHMARK(RawEgl)->Args({640, 480})->Args({1920, 1080})->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    if (!rawx::DisplayOpens()) {
        std::fprintf(stderr, "bench_x11_window: no X display (run it under tools/testx/run-under-xvfb)\n");
        return 1;
    }
    RatioReporter reporter;
    RunWithRepeatedRuns(argc, argv, reporter);
    for (const char* size : {"640/480", "1920/1080"}) {
        const std::string s = size;
        reporter.PrintCounter(("control " + s + " (paint ms):").c_str(), "Paint/" + s + "/min_time:2.000/real_time", "path_ms");
        reporter.PrintCounter(("raw GLX window " + s + " (paint ms):").c_str(), "Paint/" + s + "/min_time:2.000/real_time", "raw_ms");
        reporter.PrintCounter(("raw EGL window " + s + " (paint ms):").c_str(), "RawEgl/" + s + "/min_time:2.000/real_time", "path_ms");
        reporter.PrintCounter(("control capture " + s + " (ms):").c_str(), "Capture/" + s + "/min_time:2.000/real_time", "path_ms");
        reporter.PrintCounter(("raw GLX paint + read " + s + " (ms):").c_str(), "Capture/" + s + "/min_time:2.000/real_time", "raw_ms");
    }
    for (const char* size : {"640/480", "1920/1080"}) {
        const std::string s = size;
        reporter.PrintCounter(("raw EGL / raw GLX window at " + s + ":").c_str(), "RawEgl/" + s + "/min_time:2.000/real_time", "ratio");
        reporter.PrintCounter(("capture / raw GLX paint + read at " + s + ":").c_str(), "Capture/" + s + "/min_time:2.000/real_time", "ratio");
        reporter.PrintCounter(("paint cycle / raw GLX window at " + s + ":").c_str(), "Paint/" + s + "/min_time:2.000/real_time", "ratio");
    }
    return 0;
}
