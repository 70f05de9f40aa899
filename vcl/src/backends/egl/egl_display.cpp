/*
 * Binds the desktop OpenGL API once per thread behind a thread-local flag, and tears a display
 * down.
 */
#include "backends/egl/egl_display.hpp"

namespace vcl::backends::egl {
namespace {

thread_local bool t_apiBound = false;

}  // namespace

void BindDesktopOpenGL() {
    if (t_apiBound) return;
    eglBindAPI(EGL_OPENGL_API);
    t_apiBound = true;
}

void ReleaseDisplay(EGLDisplay display) {
    if (display == EGL_NO_DISPLAY) return;
    // Unbinding comes first because eglTerminate only marks a context that is still current for
    // deletion.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglTerminate(display);
    eglReleaseThread();
}

}  // namespace vcl::backends::egl
