// EGL start-up and shut-down for the headless backend.
#include "backends/headless/egl_display.hpp"

#include <EGL/eglext.h>

#include <cstdlib>
#include <mutex>

#include "backends/egl/egl_start.hpp"

namespace vcl::backends::headless {
namespace {

EGLDisplay g_display = EGL_NO_DISPLAY;
std::once_flag g_initOnce;
thread_local bool t_apiBound = false;

// At exit: release this thread's context and give everything back. Other threads' bindings are
// released by eglTerminate's deferred deletion; nothing of ours calls EGL after this.
void TerminateAtExit() {
    if (g_display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(g_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglTerminate(g_display);
    eglReleaseThread();
    g_display = EGL_NO_DISPLAY;
}

void Initialise() {
    EGLDisplay display = egl::StartDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                           "EGL_MESA_platform_surfaceless");
    if (display == EGL_NO_DISPLAY) return;
    g_display = display;
    std::atexit(TerminateAtExit);
}

}  // namespace

EGLDisplay Display() {
    std::call_once(g_initOnce, Initialise);
    if (!t_apiBound && g_display != EGL_NO_DISPLAY) {
        eglBindAPI(EGL_OPENGL_API);
        t_apiBound = true;
    }
    return g_display;
}

}  // namespace vcl::backends::headless
