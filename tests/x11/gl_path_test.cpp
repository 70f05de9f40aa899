// The x11 backend's GL path: chosen once at start-up, GLX unless EGL is asked for (in a program
// that links VCL35 before libX11, as this one does), forced with LUMIVANE_X11_GL, reported in one
// line under LUMIVANE_DEBUG=1, and a value that names no path refused with a message that says
// what is accepted. Each case runs in a fresh process (the choice is made once per process).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/backend.hpp"
#include "backends/x11/display_opening.hpp"
#include "backends/x11/geometry_guard.hpp"

#include <X11/Xlib.h>  // after the backend's header: its macros (None, Success ...) would clash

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
        {nullptr, "x11 renders windows with glx on display \"[^\"]+\" \\(the default; it presents through shared "
                  "memory, LUMIVANE_X11_GL=egl forces EGL\\).*backend x11, [1-9][0-9]* formats, OpenGL up"},
        {"", "renders windows with glx .*\\(the default;.*backend x11, [1-9][0-9]* formats, OpenGL up"},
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

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Mesa's GLX sizes a window's buffers from XGetGeometry without looking at whether it failed (on
// a dead server it always does). In a program that links VCL35 before libX11, as this one does,
// the definition every library binds is VCL35's, and a failed query gives a 1 x 1 window where
// Xlib would leave the outputs as they were. The window here is one that no longer exists.
TEST(X11GlPath, AFailedGeometryQueryGivesGlxOnePixel) {
    EXPECT_TRUE(vcl::backends::x11::GlxGuardInEffect());
    Display* d = vcl::backends::x11::OpenXDisplay().display;
    ASSERT_NE(d, nullptr);
    const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    const ::Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 300, 200, 0, 0, 0);
    XDestroyWindow(d, gone);
    ::Window root = 77;
    int x = 77, y = 77;
    unsigned width = 77777, height = 77777, border = 77, depth = 77;
    EXPECT_EQ(XGetGeometry(d, gone, &root, &x, &y, &width, &height, &border, &depth), 0);
    EXPECT_EQ(root, 0u);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 1u);
    EXPECT_EQ(height, 1u);
    EXPECT_EQ(border, 0u);
    EXPECT_EQ(depth, 0u);
    // A query that succeeds is Xlib's.
    EXPECT_NE(XGetGeometry(d, DefaultRootWindow(d), &root, &x, &y, &width, &height, &border, &depth), 0);
    EXPECT_EQ(width, static_cast<unsigned>(DisplayWidth(d, DefaultScreen(d))));
    XSync(d, False);
    XSetErrorHandler(previous);
    XCloseDisplay(d);
}

}  // namespace
