/*
 * Turns the LUMIVANE_X11_GL setting into a request, from which the order of trying GLX and EGL
 * follows, and probes whether GLX can serve a screen. The request carries through to the log line,
 * where it is weighed with the path taken and the guard state to word the reason.
 */
#include "backends/x11/gl_path.hpp"

#include <GL/glx.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vcl::backends::x11 {

GlPathRequest ReadGlPathRequest(const char* value) {
    // An empty value counts as unset: both paths stay allowed and nothing is forced.
    if (!value || !*value) return {};
    if (std::strcmp(value, "glx") == 0) return {.glx = true, .egl = false, .forced = true};
    if (std::strcmp(value, "egl") == 0) return {.glx = false, .egl = true, .forced = true};
    // Static, because the request carries only a pointer to the text; the next refused value
    // overwrites it. The 107 fixed characters, at most 64 of the value and the terminator make 172
    // bytes, within the 192.
    static char refusal[192];
    std::snprintf(refusal, sizeof refusal,
                  "OpenGL is not available: LUMIVANE_X11_GL is \"%.64s\", which is no GL path of the x11 "
                  "backend (accepted: glx, egl)",
                  value);
    return {.glx = false, .egl = false, .forced = true, .refusal = refusal};
}

// With nothing forced and no guard this is false, yet request.glx stays true, so GLX remains
// allowed as the fallback.
bool GlxFirst(const GlPathRequest& request, bool glxGuarded) { return request.glx && (request.forced || glxGuarded); }

bool GlxAvailable(_XDisplay* display, int screen) {
    int errorBase = 0, eventBase = 0, major = 0, minor = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase)) return false;
    // The minor number matters only under major 1: 1.2 is turned down, 1.4 passes.
    if (!glXQueryVersion(display, &major, &minor) || (major == 1 && minor < 3)) return false;
    // The client side too: glvnd finds no vendor library for a server it cannot serve.
    return glXQueryExtensionsString(display, screen) != nullptr;
}

namespace {

// Why the path is the one taken, for the log line.
const char* Reason(GlPath path, const GlPathRequest& request, bool glxGuarded) {
    // Tested before forced, which a refused request also sets.
    if (request.refusal) return "LUMIVANE_X11_GL is not a GL path";
    if (request.forced) return "forced by LUMIVANE_X11_GL";
    switch (path) {
        case GlPath::Glx:
            return glxGuarded ? "the default; it presents through shared memory, LUMIVANE_X11_GL=egl forces EGL"
                              : "EGL does not start";
        case GlPath::Egl:
            return glxGuarded ? "GLX does not start"
                              : "GLX would size windows from failed requests if the server died: VCL35's "
                                "XGetGeometry is not the program's first (libX11 comes before libVCL35, or "
                                "VCL35 was loaded by dlopen); LUMIVANE_X11_GL=glx forces GLX";
        case GlPath::Missing: break;
    }
    return "neither GLX nor EGL started";
}

}  // namespace

void LogGlPath(GlPath path, const GlPathRequest& request, bool glxGuarded, const char* displayName) {
    const char* debug = std::getenv("LUMIVANE_DEBUG");
    if (!debug || std::strcmp(debug, "1") != 0) return;
    const char* name = path == GlPath::Glx ? "glx" : path == GlPath::Egl ? "egl" : "none";
    std::fprintf(stderr, "lumivane: x11 renders windows with %s on display \"%s\" (%s)\n", name, displayName,
                 Reason(path, request, glxGuarded));
}

}  // namespace vcl::backends::x11
