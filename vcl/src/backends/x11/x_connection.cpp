// X and EGL start-up for the x11 backend, the handler that keeps X errors from exiting, and what
// happens when the server goes away.
#include "backends/x11/x_connection.hpp"

#include <EGL/eglext.h>
#include <X11/XKBlib.h>
#include <dlfcn.h>
#include <poll.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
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
XIOErrorHandler g_previousIOHandler = nullptr;

// The loss is recorded once, by whoever notices it first; the message is written before g_lost
// says that it may be read.
char g_displayName[128] = "";
char g_lossMessage[256] = "";
std::atomic<bool> g_lossClaimed{false};
std::atomic<bool> g_lost{false};

void RecordLoss(const char* what) {
    if (g_lossClaimed.exchange(true)) return;
    std::snprintf(g_lossMessage, sizeof g_lossMessage, "lost the connection to the X display \"%s\" (%s)",
                  g_displayName, what);
    g_lost.store(true, std::memory_order_release);
}

// libxcb's state of the connection. The build has no xcb headers, so the two calls are found at
// run time in the libraries that Xlib and Mesa load anyway; without them only the socket is
// watched.
using XcbConnectionOf = void* (*)(::Display*);
using XcbHasError = int (*)(void*);
void* g_xcb = nullptr;
XcbHasError g_xcbHasError = nullptr;

void FindXcbConnection(::Display* x) {
    void* library = dlopen("libX11-xcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) library = dlopen("libX11-xcb.so.1", RTLD_LAZY);
    if (!library) return;
    auto connectionOf = reinterpret_cast<XcbConnectionOf>(dlsym(library, "XGetXCBConnection"));
    // libxcb itself came with Xlib, into the global scope.
    auto hasError = reinterpret_cast<XcbHasError>(dlsym(RTLD_DEFAULT, "xcb_connection_has_error"));
    if (!connectionOf || !hasError) return;
    g_xcb = connectionOf(x);
    g_xcbHasError = g_xcb ? hasError : nullptr;
}

// libxcb's reasons (xcb.h's XCB_CONN_ERROR and after).
const char* XcbFailure(int error) {
    switch (error) {
        case 1: return "the server closed it";
        case 3: return "out of memory";
        case 4: return "a request was too long for the server";
        case 5: return "the server's reply could not be read";
        default: return "the connection failed";
    }
}

// Xlib reports any failure of the socket here, mostly the end of the stream when the server
// went (errno then says nothing useful); only errors that mean something else are named.
const char* WhatHappened(int error) {
    switch (error) {
        case ETIMEDOUT:
        case EHOSTUNREACH:
        case ENETUNREACH:
        case ENETDOWN:
            return std::strerror(error);
        default:
            return "the server closed it";
    }
}

int HandleIOError(::Display* display) {
    const int error = errno;
    if (display != g_connection.x) return g_previousIOHandler ? g_previousIOHandler(display) : 0;
    RecordLoss(WhatHappened(error));
    return 0;
}

// Called by Xlib after the I/O error handler, where it would otherwise exit the process. Xlib
// returns from the failed call, and nothing of ours calls it again on this display.
void KeepRunningAfterIOError(::Display*, void*) {}

// Writing to a socket whose peer went raises SIGPIPE, which ends a program that does not handle
// it; ignored, the write fails with EPIPE and Xlib reports the loss. A handler somebody installed
// stays.
void IgnoreBrokenPipes() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGPIPE, SIG_IGN);
}

int HandleError(::Display* display, XErrorEvent* event) {
    if (display != g_connection.x) return g_previousHandler ? g_previousHandler(display, event) : 0;
    int none = 0;
    if (g_trapping.load()) g_trappedError.compare_exchange_strong(none, event->error_code);
    return 0;
}

// EGL gives its resources back at exit. The X connection stays open until the process ends, so
// that windows destroyed by later exit-time destructors still reach a live display.
void TerminateAtExit() {
    if (g_connection.egl == EGL_NO_DISPLAY || g_lost.load()) return;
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
    std::snprintf(g_displayName, sizeof g_displayName, "%s", DisplayString(x));
    IgnoreBrokenPipes();
    g_previousHandler = XSetErrorHandler(HandleError);
    g_previousIOHandler = XSetIOErrorHandler(HandleIOError);
    XSetIOErrorExitHandler(x, KeepRunningAfterIOError, nullptr);
    const GlPathRequest request = ReadGlPathRequest(std::getenv("LUMIVANE_X11_GL"));
    if (request.glx && GlxAvailable(x, DefaultScreen(x))) {
        g_connection.glPath = GlPath::Glx;
    } else if (request.egl) {
        g_connection.egl = StartEgl(x);
        if (g_connection.egl != EGL_NO_DISPLAY) g_connection.glPath = GlPath::Egl;
    }
    LogGlPath(g_connection.glPath, request, g_displayName);
    if (g_connection.glPath == GlPath::Missing) {
        if (!request.forced) {  // no OpenGL for windows here: the process runs headless
            XCloseDisplay(x);
            g_connection.x = nullptr;
            return;
        }
        g_connection.glUnavailable = request.refusal ? request.refusal
                                     : request.glx ? "OpenGL is not available: LUMIVANE_X11_GL=glx, but the X "
                                                     "display offers no GLX 1.3 (or glvnd found no GLX vendor "
                                                     "library: Debian packages libglx-mesa0 and libgl1-mesa-dri)"
                                                   : "OpenGL is not available: LUMIVANE_X11_GL=egl, but EGL did "
                                                     "not start on the X display (Debian packages libegl-mesa0 "
                                                     "and libgl1-mesa-dri)";
    }
    FindXcbConnection(x);
    g_connection.screen = DefaultScreen(x);
    g_connection.root = RootWindow(x, g_connection.screen);
    g_connection.visual = DefaultVisual(x, g_connection.screen);
    g_connection.depth = DefaultDepth(x, g_connection.screen);
    g_connection.colormap = DefaultColormap(x, g_connection.screen);
    // A held key repeats as presses alone, without the release before each one that the server
    // would otherwise send: a release then always means the key went up.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(x, True, &detectable);
    g_open = true;
    std::atexit(TerminateAtExit);
}

}  // namespace

const Connection* Open() {
    std::call_once(g_openOnce, OpenOnce);
    if (!g_open || g_lost.load(std::memory_order_acquire)) return nullptr;
    if (!t_apiBound && g_connection.glPath == GlPath::Egl) {
        eglBindAPI(EGL_OPENGL_API);
        t_apiBound = true;
    }
    return &g_connection;
}

const char* LossMessage() { return g_lost.load(std::memory_order_acquire) ? g_lossMessage : nullptr; }

bool Lost() { return g_lost.load(std::memory_order_acquire); }

bool ConnectionBroken(const Connection& c) {
    if (g_lost.load(std::memory_order_acquire)) return true;
    if (g_xcbHasError) {
        if (const int error = g_xcbHasError(g_xcb)) {
            RecordLoss(XcbFailure(error));
            return true;
        }
    }
    pollfd socket{ConnectionNumber(c.x), POLLRDHUP, 0};
    if (poll(&socket, 1, 0) <= 0 || !(socket.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL))) return false;
    RecordLoss("the server closed it");
    return true;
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
