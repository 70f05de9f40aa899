// Which OpenGL the x11 backend renders windows with, chosen once when the display opens.
//
// GLX (glvnd's libGLX and Mesa's vendor library) is taken where it starts, EGL on X11 where it
// does not. With Mesa's software rasteriser GLX presents a frame through shared memory (MIT-SHM),
// while Mesa's EGL on X11 sends every frame's pixels down the X socket, several times slower.
// When the X server dies, Mesa's GLX sizes a window from a request that failed; VCL35's own
// XGetGeometry (geometry_guard.hpp) gives it a defined 1 x 1 then, so that a program that loses
// its server in the middle of a paint ends as promptly on GLX as on EGL. That definition reaches
// Mesa only when the program's libraries are in an order that lets it: where it does not, EGL on
// X11 comes first (GLX where EGL does not start).
// LUMIVANE_X11_GL=glx|egl forces one (a forced path that does not start leaves the backend
// without OpenGL, and OpenGLUnavailable says why); any other value is refused with a message that
// names it. Under LUMIVANE_DEBUG=1 the choice is written to stderr, one line.
#pragma once

struct _XDisplay;  // Xlib's Display, without Xlib's macros

namespace vcl::backends::x11 {

enum class GlPath { Missing, Glx, Egl };

struct GlPathRequest {
    bool glx = true;  // whether each may be tried
    bool egl = true;
    bool forced = false;
    const char* refusal = nullptr;  // an unknown LUMIVANE_X11_GL: the whole message
};

// What LUMIVANE_X11_GL asks for (value null: not set).
GlPathRequest ReadGlPathRequest(const char* value);

// Whether GLX is tried before EGL: when it may be tried and is either forced or safe from a dead
// server (glxGuarded: GlxGuardInEffect()).
bool GlxFirst(const GlPathRequest& request, bool glxGuarded);

// Whether GLX 1.3 or later (FBConfigs, GLX windows) answers on the display's screen.
bool GlxAvailable(_XDisplay* display, int screen);

// The one line under LUMIVANE_DEBUG=1: the path taken, and why.
void LogGlPath(GlPath path, const GlPathRequest& request, bool glxGuarded, const char* displayName);

}  // namespace vcl::backends::x11
