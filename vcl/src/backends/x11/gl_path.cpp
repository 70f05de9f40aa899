#include "backends/x11/gl_path.hpp"

#include <GL/glx.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vcl::backends::x11 {

GlPathRequest ReadGlPathRequest(const char* value) {
    if (!value || !*value) return {};
    if (std::strcmp(value, "glx") == 0) return {false, true, true, nullptr};
    if (std::strcmp(value, "egl") == 0) return {true, false, true, nullptr};
    static char refusal[192];
    std::snprintf(refusal, sizeof refusal,
                  "OpenGL is not available: LUMIVANE_X11_GL is \"%.64s\", which is no GL path of the x11 "
                  "backend (accepted: glx, egl)",
                  value);
    return {false, false, true, refusal};
}

bool GlxAvailable(_XDisplay* display, int screen) {
    int errorBase = 0, eventBase = 0, major = 0, minor = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase)) return false;
    if (!glXQueryVersion(display, &major, &minor) || (major == 1 && minor < 3)) return false;
    // The client side too: glvnd finds no vendor library for a server it cannot serve.
    return glXQueryExtensionsString(display, screen) != nullptr;
}

void LogGlPath(GlPath path, const GlPathRequest& request, const char* displayName) {
    const char* debug = std::getenv("LUMIVANE_DEBUG");
    if (!debug || std::strcmp(debug, "1") != 0) return;
    const char* name = path == GlPath::Glx ? "glx" : path == GlPath::Egl ? "egl" : "none";
    const char* why = request.refusal ? "LUMIVANE_X11_GL is not a GL path"
                      : request.forced ? "forced by LUMIVANE_X11_GL"
                      : path == GlPath::Glx ? "EGL is missing"
                      : path == GlPath::Egl ? "the default; LUMIVANE_X11_GL=glx presents through shared memory"
                                            : "neither GLX nor EGL started";
    std::fprintf(stderr, "lumivane: x11 renders windows with %s on display \"%s\" (%s)\n", name, displayName, why);
}

}  // namespace vcl::backends::x11
