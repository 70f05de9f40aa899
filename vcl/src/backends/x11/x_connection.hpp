// The process's connection to the X server, and the EGL display on it.
#pragma once

#include <EGL/egl.h>
#include <X11/Xlib.h>

#include "backends/x11/gl_path.hpp"

namespace vcl::backends::x11 {

struct Connection {
    ::Display* x = nullptr;
    EGLDisplay egl = EGL_NO_DISPLAY;
    int screen = 0;
    ::Window root = 0;
    // Every window is made with the screen's default visual, so that any format can later be
    // given to it (a window's visual is fixed when the window is made, its format only later).
    ::Visual* visual = nullptr;
    int depth = 0;
    ::Colormap colormap = 0;
    // The OpenGL that windows render with (gl_path.hpp); egl is a display only on the EGL path.
    GlPath glPath = GlPath::Missing;
    // With no path: why, as a whole sentence for a user.
    const char* glUnavailable = nullptr;
};

// Opened on the first call, once per process: XOpenDisplay of $DISPLAY, then the GL path
// (gl_path.hpp): GLX, or EGL on it (eglGetPlatformDisplayEXT(EGL_PLATFORM_X11_KHR, display)). Null
// when the display does not open or no path starts there unasked (a path forced by
// LUMIVANE_X11_GL that fails, or a refused value, leaves a connection without GL), and from the moment the connection is lost: every operation of the
// backend goes through here, so none of them reaches Xlib or EGL on a dead display. On the EGL
// path also binds desktop OpenGL as the calling thread's EGL API.
const Connection* Open();

// Losing the server never ends the process: Xlib's fatal-error path (its I/O error handler and
// the exit that follows it) only records the loss, and SIGPIPE is ignored (when nobody else
// handles it) so that a write to the dead socket fails with EPIPE instead of killing the program.
//
// Null while the server is there (or never opened); else what happened, naming the display,
// e.g. `lost the connection to the X display ":5" (the server closed it)`.
const char* LossMessage();
bool Lost();

// Mesa's presentation shares the connection through libxcb, and once libxcb has marked it
// broken (after the server went, Mesa's own requests are usually the first to find out) the next
// eglSwapBuffers never returns: Mesa's software presentation loops inside its image upload,
// without a system call (seen with Mesa 22.3; libxcb reports a maximum request size of 0 on a
// broken connection, from which the upload's row count is computed). Xlib would learn of the
// loss only at its next read, which a program that only paints never makes. So every
// presentation asks this first: true when libxcb has marked the connection broken or the server
// has hung up the socket; the loss is then recorded. A memory read and one poll of the socket.
bool ConnectionBroken(const Connection& c);

// Causes of failures (backend_error.hpp). FailedX records an X protocol error of request (its
// code, named "BadAlloc" ...); Unavailable records why Open() gives null: the display did not open
// (or EGL did not start on it), or the server was lost. Both return false.
const char* XErrorName(int code);
bool FailedX(const char* request, int code);
bool Unavailable();

// X protocol errors of our connection never end the process (Xlib's default handler would exit):
// they are dropped, or collected by an ErrorTrap for the requests made between its construction
// and its Check. One trap at a time across the process.
class ErrorTrap {
public:
    explicit ErrorTrap(const Connection& c);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits until the server has handled every request so far; the first error's code, or 0.
    int Check();

private:
    const Connection& connection_;
};

}  // namespace vcl::backends::x11
