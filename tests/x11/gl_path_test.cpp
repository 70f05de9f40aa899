// The x11 backend's GL path: chosen once at start-up, EGL unless GLX is asked for, forced with
// LUMIVANE_X11_GL, reported in one line under LUMIVANE_DEBUG=1, and a value that names no path
// refused with a message that says what is accepted. Each case runs in a fresh process (the
// choice is made once per process).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/backend.hpp"

namespace {

struct PathCase {
    const char* value;    // LUMIVANE_X11_GL, null: unset
    const char* stderrs;  // what the process writes to stderr (a regular expression)
};

// In the child: chooses, then tells what it got on stderr and exits 0 when it has pixel formats.
[[noreturn]] void ChooseAndTell(const char* value) {
    if (value) setenv("LUMIVANE_X11_GL", value, 1); else unsetenv("LUMIVANE_X11_GL");
    setenv("LUMIVANE_DEBUG", "1", 1);
    const vcl::backends::Backend& b = vcl::backends::Chosen();
    const char* missing = b.OpenGLUnavailable();
    std::fprintf(stderr, "backend %s, %d formats, %s\n", b.name, b.PixelFormatCount(), missing ? missing : "OpenGL up");
    std::exit(missing ? 1 : 0);
}

TEST(X11GlPath, IsChosenOnceForcedAndReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const PathCase up[] = {
        {nullptr, "x11 renders windows with egl on display \"[^\"]+\" \\(the default; LUMIVANE_X11_GL=glx presents "
                  "through shared memory\\).*backend x11, [1-9][0-9]* formats, OpenGL up"},
        {"glx", "renders windows with glx .*\\(forced by LUMIVANE_X11_GL\\).*backend x11, [1-9][0-9]* formats"},
        {"egl", "renders windows with egl .*\\(forced by LUMIVANE_X11_GL\\).*backend x11, [1-9][0-9]* formats"},
    };
    for (const PathCase& c : up)
        EXPECT_EXIT(ChooseAndTell(c.value), ::testing::ExitedWithCode(0), c.stderrs) << (c.value ? c.value : "unset");
    // A value that is no path: the backend stays x11 (the windows work) without OpenGL, and says so.
    EXPECT_EXIT(ChooseAndTell("vulkan"), ::testing::ExitedWithCode(1),
                "backend x11, 0 formats, OpenGL is not available: LUMIVANE_X11_GL is \"vulkan\", which is no GL "
                "path of the x11 backend \\(accepted: glx, egl\\)");
}

TEST(X11GlPath, SaysNothingWithoutLumivaneDebug) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("LUMIVANE_DEBUG");
            std::exit(vcl::backends::Chosen().PixelFormatCount() > 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
