// A backend failure's cause reaches the caller: GetLastError gives a code that fits it, and
// LUMIVANE_DEBUG=1 writes it to stderr as one line. Each case runs in a child process, where the
// debug setting is read afresh.
#include <EGL/egl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/recording/recording_backend.hpp"
#include "vcl/System.hpp"
#include "win32_fixture.hpp"

namespace win32test {
namespace {

using backends::ErrorSource;
using backends::InjectedCause;
using backends::Operation;

struct ForcedFailure {
    const char* name;
    Operation operation;
    InjectedCause cause;  // source Injected with no code: the decorator's own default cause
    DWORD expected;
    const char* line;  // what stderr shows (a regular expression)
};

const InjectedCause kNoCause{};

const ForcedFailure kFailures[] = {
    {"PbufferOutOfMemory", Operation::SetSurfaceFormat,
     {ErrorSource::Egl, "eglCreatePbufferSurface", EGL_BAD_ALLOC, "EGL_BAD_ALLOC"}, ERROR_NOT_ENOUGH_MEMORY,
     "EGL: eglCreatePbufferSurface: EGL_BAD_ALLOC"},
    {"ContextForAnotherConfig", Operation::CreateContext,
     {ErrorSource::Egl, "eglCreateContext", EGL_BAD_CONFIG, "EGL_BAD_CONFIG"}, ERROR_INVALID_PIXEL_FORMAT,
     "EGL: eglCreateContext: EGL_BAD_CONFIG"},
    {"SurfaceOfAnotherFormat", Operation::MakeCurrent,
     {ErrorSource::Egl, "eglMakeCurrent", EGL_BAD_MATCH, "EGL_BAD_MATCH"}, ERROR_INVALID_PIXEL_FORMAT,
     "EGL: eglMakeCurrent: EGL_BAD_MATCH"},
    {"ContextCurrentElsewhere", Operation::MakeCurrent,
     {ErrorSource::Egl, "eglMakeCurrent", EGL_BAD_ACCESS, "EGL_BAD_ACCESS"}, ERROR_BUSY,
     "EGL: eglMakeCurrent: EGL_BAD_ACCESS"},
    {"WindowGone", Operation::SwapBuffers,
     {ErrorSource::Egl, "eglSwapBuffers", EGL_BAD_NATIVE_WINDOW, "EGL_BAD_NATIVE_WINDOW"},
     ERROR_INVALID_WINDOW_HANDLE, "EGL: eglSwapBuffers: EGL_BAD_NATIVE_WINDOW"},
    {"ServerLost", Operation::SwapBuffers,
     {ErrorSource::X, "connection", 0, "lost the connection to the X display :5 (the server closed it)"},
     ERROR_CONNECTION_ABORTED, "X: connection: lost the connection to the X display :5"},
    {"DisplayNotStarted", Operation::CreateContext,
     {ErrorSource::Egl, "eglInitialize", EGL_NOT_INITIALIZED, "EGL_NOT_INITIALIZED"}, ERROR_NOT_READY,
     "EGL: eglInitialize: EGL_NOT_INITIALIZED"},
    {"ReadOutOfMemory", Operation::ReadPixels, {ErrorSource::GL, "glReadPixels", GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"},
     ERROR_NOT_ENOUGH_MEMORY, "GL: glReadPixels: GL_OUT_OF_MEMORY"},
    {"NoCauseKeepsTheCallsOwnCode", Operation::CreateContext, kNoCause, ERROR_INVALID_PIXEL_FORMAT,
     "recording: CreateContext: failed by the recording backend"},
};

// Takes a window through format, context, binding, swap and a read; the operation made to fail
// stops it at the call that reached it. Exits 0 when that call failed with the expected code.
[[noreturn]] void FailOnce(const ForcedFailure& f) {
    setenv("LUMIVANE_DEBUG", "1", 1);
    backends::RecordingBackend& rec = backends::InstallRecorder();
    HWND hwnd = CreateTestWindow(8, 8);
    HDC dc = GetDC(hwnd);
    const int format = TrueColourFormat(dc, true);
    if (f.cause.source == ErrorSource::Injected)
        rec.Fail(f.operation, 1);
    else
        rec.Fail(f.operation, f.cause, 1);
    SetLastError(ERROR_SUCCESS);
    bool failed = !SetPixelFormat(dc, format, nullptr);
    HGLRC rc = nullptr;
    if (!failed) failed = !(rc = wglCreateContext(dc));
    if (!failed) failed = !wglMakeCurrent(dc, rc);
    if (!failed) failed = !SwapBuffers(dc);
    std::uint32_t pixels[4];
    if (!failed) failed = !win32::ReadWindowPixels(hwnd, 0, 0, 2, 2, pixels, 8);
    const DWORD code = GetLastError();
    std::fprintf(stderr, "failed: %d, last error %lu\n", failed, static_cast<unsigned long>(code));
    std::exit(failed && code == f.expected ? 0 : 1);
}

class BackendFailure : public ::testing::TestWithParam<ForcedFailure> {};

TEST_P(BackendFailure, ReachesGetLastErrorAndTheDebugLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FailOnce(GetParam()), ::testing::ExitedWithCode(0), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Causes, BackendFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Without LUMIVANE_DEBUG the cause still reaches GetLastError, and stderr stays quiet.
TEST(BackendFailureQuietly, WritesNothingWithoutLumivaneDebug) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto failQuietly = [] {
        unsetenv("LUMIVANE_DEBUG");
        backends::RecordingBackend& rec = backends::InstallRecorder();
        HWND hwnd = CreateTestWindow(8, 8);
        HDC dc = GetDC(hwnd);
        const int format = TrueColourFormat(dc, true);
        rec.Fail(Operation::SetSurfaceFormat, {ErrorSource::Egl, "eglCreatePbufferSurface", EGL_BAD_ALLOC, "EGL_BAD_ALLOC"});
        const bool refused = !SetPixelFormat(dc, format, nullptr);
        std::fprintf(stderr, "[%s]\n", backends::LastBackendError().text);
        std::exit(refused && GetLastError() == ERROR_NOT_ENOUGH_MEMORY ? 0 : 1);
    };
    EXPECT_EXIT(failQuietly(), ::testing::ExitedWithCode(0), "^\\[EGL_BAD_ALLOC\\]\n$");
}

// A LUMIVANE_BACKEND value that names no backend never quietly means another one: the first window
// raises, naming the value and what is accepted, and the debug line says the same.
TEST(BackendChoice, AnUnknownValueIsRaisedAtTheFirstWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto firstWindow = [] {
        setenv("LUMIVANE_BACKEND", "bogus", 1);
        setenv("LUMIVANE_DEBUG", "1", 1);
        try {
            CreateTestWindow(8, 8);
        } catch (const EOSError& e) {
            std::fprintf(stderr, "raised: %s\n", e.what());
            std::exit(std::string(backends::Chosen().name) == "refused" ? 0 : 1);
        }
        std::exit(1);
    };
    EXPECT_EXIT(firstWindow(), ::testing::ExitedWithCode(0),
                "backend: LUMIVANE_BACKEND: LUMIVANE_BACKEND=\"bogus\" is not a backend of this build.*\n"
                "raised: LUMIVANE_BACKEND=\"bogus\" is not a backend of this build; accepted: .*headless");
}

}  // namespace
}  // namespace win32test
