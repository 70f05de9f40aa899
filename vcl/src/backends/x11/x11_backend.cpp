// The x11 backend's table of operations.
//
// One Xlib connection to $DISPLAY for the process (XInitThreads first), and EGL on it
// (eglGetPlatformDisplayEXT(EGL_PLATFORM_X11_EXT, display)); rendering is desktop OpenGL in a
// compatibility-profile context, as in the headless backend. The files beside this one:
//   x_connection      the connection, the EGL display, and X errors that never exit the process
//   pixel_formats     the Win32 formats of the window configs of the default visual
//   window_surface    X windows placed, sized and mapped as the Win32 windows; reading them back
//   rendering_context contexts, per-thread binding, presentation
// The pixel-format list and palette quantisation are shared with the headless backend
// (../egl). The screen is the X screen: its size in pixels, its resolution from its size in
// millimetres. No events are selected on our windows: a window that was covered shows what it
// showed before only after its next paint.
#include "backends/x11/x11_backend.hpp"

#include <cmath>

#include "backends/x11/pixel_formats.hpp"
#include "backends/x11/rendering_context.hpp"
#include "backends/x11/window_surface.hpp"
#include "backends/x11/x_connection.hpp"

namespace vcl::backends {
namespace {

int PixelsPerInch(int pixels, int millimetres) {
    if (millimetres <= 0) return 96;
    return static_cast<int>(std::lround(pixels * 25.4 / millimetres));
}

ScreenMetrics X11Screen() {
    const x11::Connection* c = x11::Open();
    if (!c) return {96, 96, 0, 0, 32};
    const int w = DisplayWidth(c->x, c->screen), h = DisplayHeight(c->x, c->screen);
    // A 24-bit TrueColor screen keeps 32 bits per pixel, as Win32 reports such a screen.
    const int bits = c->depth == 24 ? 32 : c->depth;
    return {PixelsPerInch(w, DisplayWidthMM(c->x, c->screen)), PixelsPerInch(h, DisplayHeightMM(c->x, c->screen)),
            w, h, bits};
}

int X11FormatCount() { return static_cast<int>(x11::Formats().size()); }

bool X11Describe(int format, PIXELFORMATDESCRIPTOR* out) {
    const x11::Format* f = x11::FindFormat(format);
    if (!f || !out) return false;
    *out = f->pfd;
    return true;
}

void IgnoreWin32Call(Win32Call) {}

const Backend kX11 = {
    "x11",
    X11Screen,
    X11FormatCount,
    X11Describe,
    x11::CreateSurface,
    x11::DestroySurface,
    x11::ResizeSurface,
    x11::PlaceSurface,
    x11::SetSurfaceFormat,
    x11::CreateContext,
    x11::DeleteContext,
    x11::MakeCurrent,
    x11::SwapBuffers,
    x11::ReadPixels,
    x11::RealizePalette,
    IgnoreWin32Call,
};

}  // namespace

const Backend* X11Backend() {
    if (!x11::Open() || x11::Formats().empty()) return nullptr;
    return &kX11;
}

}  // namespace vcl::backends
