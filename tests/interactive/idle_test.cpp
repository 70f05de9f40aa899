// A program that waits for its user costs nothing: Application->Run with nothing to do sleeps on
// the X connection and the next timer. Measured as the process's CPU time over a second of
// idling (every thread, Mesa's included), in a fresh process of this program because Run runs
// once per process.
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include <OpenGL.h>
#include <vcl/ExtCtrls.hpp>

#include "interactive/interactive_support.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The main form with a TOpenGL, shown and painted by Run; a first timer marks the start of the
// idle second once the form is up, a second one ends the run after it.
[[noreturn]] void IdleForASecond() {
    TForm* form = nullptr;
    Application->Initialize();
    Application->CreateForm(form);
    TOpenGL* gl = new TOpenGL(form);
    gl->SetParent(form);
    gl->SetAlign(alClient);
    double start = 0;
    TTimer* end = new TTimer(form);
    end->SetEnabled(false);
    end->SetInterval(1000);
    end->SetOnTimer([](TObject*) { Application->Terminate(); });
    TTimer* mark = new TTimer(form);
    mark->SetInterval(200);
    mark->SetOnTimer([&](TObject*) {
        mark->SetEnabled(false);
        start = ProcessCpuMs();
        end->SetEnabled(true);
    });
    Application->Run();
    const double used = ProcessCpuMs() - start;
    std::fprintf(stderr, "a second of idling took %.1f ms of CPU\n", used);
    std::_Exit(start > 0 && used < 50.0 ? 0 : 1);
}

TEST(Idle, ARunWithNothingToDoUsesAlmostNoCpu) {
    ASSERT_NO_FATAL_FAILURE(interactive::ExpectX11Backend());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(IdleForASecond(), ::testing::ExitedWithCode(0), "a second of idling took [0-9.]+ ms of CPU");
}

}  // namespace
