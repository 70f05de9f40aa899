// X and EGL start-up for the x11 backend, and the handler that keeps X errors from exiting.
#include "backends/x11/x_connection.hpp"

#include <EGL/eglext.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vcl::backends::x11 {
namespace {

Connection g_connection;
bool g_open = false;
std::once_flag g_openOnce;
thread_local bool t_apiBound = false;

std::mutex g_trapLock;                 // held by the one live ErrorTrap
std::atomic<bool> g_trapping{false};
std::atomic<int> g_trappedError{0};
XErrorHandler g_previousHandler = nullptr;

int HandleError(::Display* display, XErrorEvent* event) {
    if (display != g_connection.x) return g_previousHandler ? g_previousHandler(display, event) : 0;
    int none = 0;
    if (g_trapping.load()) g_trappedError.compare_exchange_strong(none, event->error_code);
    return 0;
}

// EGL gives its resources back at exit. The X connection stays open until the process ends, so
// that windows destroyed by later exit-time destructors still reach a live display.
void TerminateAtExit() {
    if (g_connection.egl == EGL_NO_DISPLAY) return;
    eglMakeCurrent(g_connection.egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglTerminate(g_connection.egl);
    eglReleaseThread();
}

EGLDisplay StartEgl(::Display* x) {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_EXT_platform_x11")) return EGL_NO_DISPLAY;
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_X11_EXT, x, nullptr);
    if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return EGL_NO_DISPLAY;
    return display;
}

void OpenOnce() {
    // Rendering contexts may live on several threads, and Mesa's presentation uses the same
    // connection from whichever thread swaps.
    XInitThreads();
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) return;
    g_connection.x = x;
    g_previousHandler = XSetErrorHandler(HandleError);
    EGLDisplay egl = StartEgl(x);
    if (egl == EGL_NO_DISPLAY) {
        XCloseDisplay(x);
        g_connection.x = nullptr;
        return;
    }
    g_connection.egl = egl;
    g_connection.screen = DefaultScreen(x);
    g_connection.root = RootWindow(x, g_connection.screen);
    g_connection.visual = DefaultVisual(x, g_connection.screen);
    g_connection.depth = DefaultDepth(x, g_connection.screen);
    g_connection.colormap = DefaultColormap(x, g_connection.screen);
    g_open = true;
    std::atexit(TerminateAtExit);
}

}  // namespace

const Connection* Open() {
    std::call_once(g_openOnce, OpenOnce);
    if (!g_open) return nullptr;
    if (!t_apiBound) {
        eglBindAPI(EGL_OPENGL_API);
        t_apiBound = true;
    }
    return &g_connection;
}

ErrorTrap::ErrorTrap(const Connection& c) : connection_(c) {
    g_trapLock.lock();
    XSync(c.x, False);  // errors of earlier requests are not this trap's
    g_trappedError.store(0);
    g_trapping.store(true);
}

ErrorTrap::~ErrorTrap() {
    // Errors of requests after the last Check are nobody's: they are dropped.
    g_trapping.store(false);
    g_trapLock.unlock();
}

int ErrorTrap::Check() {
    XSync(connection_.x, False);
    return g_trappedError.load();
}

}  // namespace vcl::backends::x11
