// Which OpenGL the x11 backend renders windows with, chosen once when the display opens.
//
// EGL on X11 is taken unless LUMIVANE_X11_GL=glx asks for GLX (glvnd's libGLX and Mesa's vendor
// library), and GLX where EGL does not start. With Mesa's software rasteriser GLX presents a frame
// through shared memory (MIT-SHM), while Mesa's EGL on X11 sends every frame's pixels down the X
// socket, several times slower; but when its server dies, Mesa's GLX sizes the window from a
// request that failed and draws into a buffer of whatever size that left (seconds of clearing,
// now and then a crash), where EGL stops at once. So GLX is there for those who ask for its
// speed, and EGL, which always ends cleanly, is what a program gets unasked.
// LUMIVANE_X11_GL=glx|egl forces one (a forced path that does not start leaves the backend
// without OpenGL, and OpenGLUnavailable says why); any other value is refused with a message that
// names it. Under LUMIVANE_DEBUG=1 the choice is written to stderr, one line.
#pragma once

struct _XDisplay;  // Xlib's Display, without Xlib's macros

namespace vcl::backends::x11 {

enum class GlPath { Missing, Glx, Egl };

struct GlPathRequest {
    bool egl = true;   // whether each may be tried, in this order
    bool glx = true;
    bool forced = false;
    const char* refusal = nullptr;  // an unknown LUMIVANE_X11_GL: the whole message
};

// What LUMIVANE_X11_GL asks for (value null: not set).
GlPathRequest ReadGlPathRequest(const char* value);

// Whether GLX 1.3 or later (FBConfigs, GLX windows) answers on the display's screen.
bool GlxAvailable(_XDisplay* display, int screen);

// The one line under LUMIVANE_DEBUG=1: the path taken, and why.
void LogGlPath(GlPath path, const GlPathRequest& request, const char* displayName);

}  // namespace vcl::backends::x11
