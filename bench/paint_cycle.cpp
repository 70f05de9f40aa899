// The paint cycle of a visible TOpenGL (Repaint: paint message, background rule, clear, present)
// against a raw loop that issues the same GL work directly on one EGL context and two pbuffers,
// presenting the way the headless backend does. Both render on the same kind of EGL config: the
// one the control's default request is granted (8-8-8-8, depth 24, stencil 8). The two take turns
// of as many frames each (paired_timing.hpp), so that both see the same state of the machine;
// each binds its own context in the first frame of its turn, which is not counted. Prints the
// median ratio of the repetitions per size.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include <OpenGL.h>
#include <vcl/Forms.hpp>

#include "paired_timing.hpp"
#include "ratio_reporter.hpp"
#include "raw/pbuffer_pair.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

// The raw loop's frame: what the control's paint does in GL (read the clear colour for the
// background rule, set it, clear) and the headless backend's presentation.
void RawFrame(rawgl::PbufferPair& pair) {
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0.6f, 0.4f, 0.2f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    pair.Present();
}

// The binding of the thread's EGL context and surfaces, kept while the other side runs.
struct EglBinding {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface draw = EGL_NO_SURFACE, read = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    void Save() {
        display = eglGetCurrentDisplay();
        draw = eglGetCurrentSurface(EGL_DRAW);
        read = eglGetCurrentSurface(EGL_READ);
        context = eglGetCurrentContext();
    }
    void Restore() const {
        if (display != EGL_NO_DISPLAY) eglMakeCurrent(display, draw, read, context);
    }
};

void PaintCycle(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    TForm* form = new TForm(nullptr);
    form->SetBounds(0, 0, w, h);
    TOpenGL* gl = new TOpenGL(form);
    gl->SetParent(form);
    gl->SetBounds(0, 0, w, h);
    gl->SetColorUsedForBackground(true);
    gl->SetColor(0x00336699);
    form->Show();
    gl->Repaint();
    EglBinding control;
    control.Save();
    std::string why;
    auto raw = std::make_unique<rawgl::PbufferPair>(w, h);
    if (!raw->Open(why)) {
        raw.reset();
        control.Restore();
        delete form;
        return state.SkipWithError(why.c_str());
    }
    bool rawBound = true;  // Open made the raw context current
    paired::Run(
        state, 20,
        [&] {
            if (rawBound) {
                control.Restore();
                rawBound = false;
            }
            gl->Repaint();
        },
        [&] {
            if (!rawBound) {
                control.Save();
                raw->Bind();
                rawBound = true;
            }
            RawFrame(*raw);
        });
    if (!rawBound) control.Save();
    raw->Bind();
    glFinish();
    raw.reset();
    control.Restore();
    glFinish();
    delete form;
}

BENCHMARK(PaintCycle)->Args({64, 64})->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    RunWithRepeatedRuns(argc, argv, reporter);
    for (const char* size : {"64/64", "640/480", "1920/1080"}) {
        std::string what = std::string("paint cycle / raw EGL at ") + size + ":";
        reporter.PrintCounter(what.c_str(), std::string("PaintCycle/") + size + "/min_time:2.000", "ratio");
    }
    return 0;
}
