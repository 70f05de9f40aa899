#include "backends/egl/egl_start.hpp"

#include "backends/backend_error.hpp"
#include "backends/egl/egl_error.hpp"

#include <EGL/eglext.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace vcl::backends::egl {
namespace {

// What provides each part, on Debian: glvnd's libEGL dispatches to a vendor library (Mesa's is
// in libegl-mesa0), which loads a DRI driver (llvmpipe and the others are in libgl1-mesa-dri).
constexpr const char kPackages[] =
    "OpenGL needs Mesa's EGL and its drivers (Debian packages libegl-mesa0 and libgl1-mesa-dri)";

char g_failure[512];
std::atomic<bool> g_failed{false};

EGLDisplay Fail(const char* call, const char* what, EGLint error) {
    // The cause is the error's name, or what went wrong when EGL kept no error for it.
    SetBackendError(ErrorSource::Egl, call, error, error == EGL_SUCCESS ? what : ErrorName(error));
    if (error == EGL_SUCCESS)
        std::snprintf(g_failure, sizeof g_failure, "OpenGL is not available: %s; %s", what, kPackages);
    else
        std::snprintf(g_failure, sizeof g_failure, "OpenGL is not available: %s (%s); %s", what,
                      ErrorName(error), kPackages);
    g_failed.store(true, std::memory_order_release);
    return EGL_NO_DISPLAY;
}

}  // namespace

EGLDisplay StartDisplay(EGLenum platform, void* nativeDisplay, const char* platformExtension) {
    // With no vendor library, glvnd's libEGL still answers the client-extension query, with its
    // own extensions only: the platform's extension is what a vendor adds.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, platformExtension)) {
        static char what[160];
        std::snprintf(what, sizeof what, "no EGL vendor library offers %s (none was found or loaded)",
                      platformExtension);
        return Fail("eglQueryString", what, eglGetError());
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return Fail("eglGetProcAddress", "EGL has no eglGetPlatformDisplayEXT", eglGetError());
    EGLDisplay display = getPlatformDisplay(platform, nativeDisplay, nullptr);
    if (display == EGL_NO_DISPLAY) return Fail("eglGetPlatformDisplayEXT", "EGL gave no display for the platform", eglGetError());
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return Fail("eglInitialize", "EGL could not initialise its display (no usable DRI driver was loaded)", eglGetError());
    return display;
}

const char* StartFailure() { return g_failed.load(std::memory_order_acquire) ? g_failure : nullptr; }

const char* NoPixelFormatMessage() {
    return "OpenGL is not available: EGL started but offers no pixel format with desktop OpenGL (no "
           "usable DRI driver was loaded); OpenGL needs Mesa's EGL and its drivers (Debian packages "
           "libegl-mesa0 and libgl1-mesa-dri)";
}

}  // namespace vcl::backends::egl
