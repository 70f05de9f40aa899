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

#include "backends/backend_error.hpp"
#include "backends/egl/egl_display.hpp"
#include "backends/egl/egl_error.hpp"
#include "backends/egl/egl_start.hpp"
#include "backends/x11/display_opening.hpp"
#include "backends/x11/geometry_guard.hpp"

namespace vcl::backends::x11 {
namespace {

Connection g_connection;
bool g_open = false;
std::once_flag g_openOnce;

std::mutex g_trapLock;                 // held by the one live ErrorTrap
std::atomic<bool> g_trapping{false};
std::atomic<int> g_trappedError{0};
XErrorHandler g_previousHandler = nullptr;
XIOErrorHandler g_previousIOHandler = nullptr;

// The loss is recorded once, by whoever notices it first; the message is written before g_lost
// says that it may be read.
char g_displayName[128] = "";
// Why the display did not open, when it did not: the call that failed and what it said.
BackendError g_openFailure;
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
    if (g_lost.load()) return;
    egl::ReleaseDisplay(g_connection.egl);
}

// EGL on the display, or EGL_NO_DISPLAY with g_openFailure naming the display and StartDisplay's
// cause.
EGLDisplay StartEglOn(::Display* x) {
    EGLDisplay egl = egl::StartDisplay(EGL_PLATFORM_X11_EXT, x, "EGL_EXT_platform_x11");
    if (egl == EGL_NO_DISPLAY) {
        g_openFailure = LastBackendError();  // StartDisplay's cause, named again with the display
        char name[sizeof g_openFailure.text];
        std::snprintf(name, sizeof name, "%s", LastBackendError().text);
        const int used = std::snprintf(g_openFailure.text, sizeof g_openFailure.text,
                                       "EGL does not start on the X display \"%.100s\" (", g_displayName);
        std::snprintf(g_openFailure.text + used, sizeof g_openFailure.text - static_cast<std::size_t>(used), "%.*s)",
                      static_cast<int>(sizeof g_openFailure.text) - used - 2, name);
    }
    return egl;
}

// Why XOpenDisplay failed, naming the display and the system's reason, e.g.
// `cannot open the X display ":5" (Connection refused)`.
void RecordOpenFailure(const DisplayOpening& opening) {
    const char* name = std::getenv("DISPLAY");
    g_openFailure = {ErrorSource::X, "XOpenDisplay", 0, {}};
    char* text = g_openFailure.text;
    const std::size_t size = sizeof g_openFailure.text;
    if (!name || !*name) {
        std::snprintf(text, size, "cannot open an X display: DISPLAY is not set");
    } else if (opening.error == 0) {
        std::snprintf(text, size, "cannot open the X display \"%.100s\"", name);
    } else if (opening.attempts > 1) {
        std::snprintf(text, size, "cannot open the X display \"%.100s\" (%s, %d attempts)", name,
                      std::strerror(opening.error), opening.attempts);
    } else {
        std::snprintf(text, size, "cannot open the X display \"%.100s\" (%s)", name, std::strerror(opening.error));
    }
}

void OpenOnce() {
    // Rendering contexts may live on several threads, and Mesa's presentation uses the same
    // connection from whichever thread swaps.
    XInitThreads();
    const DisplayOpening opening = OpenXDisplay();
    ::Display* x = opening.display;
    if (!x) {
        RecordOpenFailure(opening);
        return;
    }
    g_connection.x = x;
    std::snprintf(g_displayName, sizeof g_displayName, "%s", DisplayString(x));
    IgnoreBrokenPipes();
    g_previousHandler = XSetErrorHandler(HandleError);
    g_previousIOHandler = XSetIOErrorHandler(HandleIOError);
    XSetIOErrorExitHandler(x, KeepRunningAfterIOError, nullptr);
    const GlPathRequest request = ReadGlPathRequest(std::getenv("LUMIVANE_X11_GL"));
    const bool glxGuarded = GlxGuardInEffect();
    const auto tryGlx = [&] {
        if (request.glx && GlxAvailable(x, DefaultScreen(x))) g_connection.glPath = GlPath::Glx;
    };
    const auto tryEgl = [&] {
        if (!request.egl) return;
        g_connection.egl = StartEglOn(x);
        if (g_connection.egl != EGL_NO_DISPLAY) g_connection.glPath = GlPath::Egl;
    };
    if (GlxFirst(request, glxGuarded)) {
        tryGlx();
        if (g_connection.glPath == GlPath::Missing) tryEgl();
    } else {
        tryEgl();
        if (g_connection.glPath == GlPath::Missing) tryGlx();
    }
    LogGlPath(g_connection.glPath, request, glxGuarded, g_displayName);
    if (g_connection.glPath == GlPath::Missing) {
        if (!request.forced) {  // no OpenGL for windows here (g_openFailure says why)
            XCloseDisplay(x);
            g_connection.x = nullptr;
            return;
        }
        g_connection.glUnavailable = request.refusal ? request.refusal
                                     : !request.egl ? "OpenGL is not available: LUMIVANE_X11_GL=glx, but the X "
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
    if (g_connection.glPath == GlPath::Egl) egl::BindDesktopOpenGL();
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

const char* XErrorName(int code) {
    // The core protocol's codes, X.h's order.
    static const char* const kNames[] = {"Success",   "BadRequest",  "BadValue",          "BadWindow",
                                         "BadPixmap", "BadAtom",     "BadCursor",         "BadFont",
                                         "BadMatch",  "BadDrawable", "BadAccess",         "BadAlloc",
                                         "BadColor",  "BadGC",       "BadIDChoice",       "BadName",
                                         "BadLength", "BadImplementation"};
    if (code >= 0 && code < static_cast<int>(sizeof kNames / sizeof kNames[0])) return kNames[code];
    return "an extension's error";
}

bool FailedX(const char* request, int code) {
    SetBackendError(ErrorSource::X, request, code, XErrorName(code));
    return false;
}

bool Unavailable() {
    if (const char* loss = LossMessage())
        SetBackendError(ErrorSource::X, "connection", 0, loss);
    else if (g_openFailure.source != ErrorSource::Unset)
        SetBackendError(g_openFailure.source, g_openFailure.call, g_openFailure.code, g_openFailure.text);
    else
        SetBackendError(ErrorSource::X, "XOpenDisplay", 0, "the X display is not open");
    return false;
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
