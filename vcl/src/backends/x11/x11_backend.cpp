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

// Events, titles, cursors and focus are still to come: until then nothing arrives.
int NoEventDescriptor() { return -1; }
bool NoEvents(void (*)(const WindowEvent&)) { return true; }
const char* NeverLost() { return nullptr; }
void IgnoreTitle(Surface*, const char*) {}
void IgnoreCursor(Surface*, PointerShape) {}
void IgnoreActivation(Surface*) {}
bool NoPointer(int*, int*) { return false; }

const Backend kX11 = {
    .name = "x11",
    .GetScreenMetrics = X11Screen,
    .PixelFormatCount = X11FormatCount,
    .DescribePixelFormat = X11Describe,
    .CreateSurface = x11::CreateSurface,
    .DestroySurface = x11::DestroySurface,
    .ResizeSurface = x11::ResizeSurface,
    .PlaceSurface = x11::PlaceSurface,
    .SetSurfaceFormat = x11::SetSurfaceFormat,
    .CreateContext = x11::CreateContext,
    .DeleteContext = x11::DeleteContext,
    .MakeCurrent = x11::MakeCurrent,
    .SwapBuffers = x11::SwapBuffers,
    .ReadPixels = x11::ReadPixels,
    .RealizePalette = x11::RealizePalette,
    .NoteWin32Call = IgnoreWin32Call,
    .EventDescriptor = NoEventDescriptor,
    .PumpEvents = NoEvents,
    .ConnectionError = NeverLost,
    .SetSurfaceTitle = IgnoreTitle,
    .SetSurfaceCursor = IgnoreCursor,
    .ActivateSurface = IgnoreActivation,
    .QueryPointer = NoPointer,
};

}  // namespace

const Backend* X11Backend() {
    if (!x11::Open() || x11::Formats().empty()) return nullptr;
    return &kX11;
}

}  // namespace vcl::backends
