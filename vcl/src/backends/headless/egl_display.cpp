// EGL start-up and shut-down for the headless backend.
#include "backends/headless/egl_display.hpp"

#include <EGL/eglext.h>

#include <cstdlib>
#include <mutex>

#include "backends/egl/egl_display.hpp"
#include "backends/egl/egl_start.hpp"

namespace vcl::backends::headless {
namespace {

EGLDisplay g_display = EGL_NO_DISPLAY;
std::once_flag g_initOnce;

void TerminateAtExit() {
    egl::ReleaseDisplay(g_display);
    g_display = EGL_NO_DISPLAY;
}

void Initialise() {
    EGLDisplay display = egl::StartDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                           "EGL_MESA_platform_surfaceless");
    // Nothing is registered for exit after a failed start. The once flag is spent all the same, so
    // later Display calls return EGL_NO_DISPLAY without another try.
    if (display == EGL_NO_DISPLAY) return;
    g_display = display;
    std::atexit(TerminateAtExit);
}

}  // namespace

EGLDisplay Display() {
    std::call_once(g_initOnce, Initialise);
    // Stands outside call_once because a later thread skips Initialise and still needs the API
    // bound for itself.
    if (g_display != EGL_NO_DISPLAY) egl::BindDesktopOpenGL();
    return g_display;
}

}  // namespace vcl::backends::headless
