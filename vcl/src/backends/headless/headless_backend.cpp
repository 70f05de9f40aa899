// The headless backend's table of operations.
//
// Windows exist only as EGL pbuffers on Mesa's surfaceless platform
// (eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL)); rendering
// is desktop OpenGL in a compatibility-profile context (eglBindAPI(EGL_OPENGL_API)) through
// glvnd's libEGL and libOpenGL, usually llvmpipe. The files beside this one:
//   egl_display      the display: started lazily, once per process; terminated at exit
//   pixel_formats    the Win32 format list of the pbuffer configs (built in ../egl/egl_formats)
//   window_surface   a window's pbuffers, re-created on resize; reading what the window shows
//   rendering_context contexts, per-thread binding, SwapBuffers
//   presentation     what SwapBuffers does at the EGL/GL level (and what a raw loop must repeat):
//                    colour exchanged, depth and stencil carried over
//   pbuffer_access   reading, clearing and copying between pbuffers with the backend's own context
// and, shared with the x11 backend, ../egl/palette_quantize: how a palette format's pixels look
// through the realised palette.
// The screen is fictitious: 1920 x 1080 at 96 pixels per inch, 32 bits per pixel, and no monitor
// shows it (GetSystemMetrics(SM_CMONITORS) is 0).
#include "backends/headless/headless_backend.hpp"

#include "backends/egl/egl_start.hpp"
#include "backends/headless/clipboard.hpp"
#include "backends/headless/pixel_formats.hpp"
#include "backends/headless/rendering_context.hpp"
#include "backends/headless/window_surface.hpp"

namespace vcl::backends {
namespace {

ScreenMetrics HeadlessScreen() { return {96, 96, 1920, 1080, 32, 0}; }

int HeadlessFormatCount() { return static_cast<int>(headless::Formats().size()); }

const char* HeadlessOpenGLUnavailable() {
    if (!headless::Formats().empty()) return nullptr;
    if (const char* why = egl::StartFailure()) return why;
    return egl::NoPixelFormatMessage();
}

bool HeadlessDescribe(int format, PIXELFORMATDESCRIPTOR* out) {
    const headless::Format* f = headless::FindFormat(format);
    if (!f || !out) return false;
    *out = f->pfd;
    return true;
}

// Pbuffers have no place on a screen.
void IgnorePlacement(Surface*, int, int, bool) {}

void IgnoreWin32Call(Win32Call) {}

// There is no window system: nothing ever arrives, and windows have no title, cursor or focus of
// their own. The message loop still runs on posted messages and timers.
int NoEventDescriptor() { return -1; }
bool NoEvents(void (*)(const WindowEvent&)) { return true; }
const char* NeverLost() { return nullptr; }
void IgnoreTitle(Surface*, const char*) {}
void IgnoreCursor(Surface*, PointerShape) {}
void IgnoreActivation(Surface*) {}
bool NoPointer(int*, int*) { return false; }

const Backend kHeadless = {
    .name = "headless",
    .GetScreenMetrics = HeadlessScreen,
    .PixelFormatCount = HeadlessFormatCount,
    .OpenGLUnavailable = HeadlessOpenGLUnavailable,
    .DescribePixelFormat = HeadlessDescribe,
    .CreateSurface = headless::CreateSurface,
    .DestroySurface = headless::DestroySurface,
    .ResizeSurface = headless::ResizeSurface,
    .PlaceSurface = IgnorePlacement,
    .SetSurfaceFormat = headless::SetSurfaceFormat,
    .CreateContext = headless::CreateContext,
    .DeleteContext = headless::DeleteContext,
    .MakeCurrent = headless::MakeCurrent,
    .SwapBuffers = headless::SwapBuffers,
    .ReadPixels = headless::ReadPixels,
    .RealizePalette = headless::RealizePalette,
    .DrawPixels = headless::DrawPixels,
    .NoteWin32Call = IgnoreWin32Call,
    .EventDescriptor = NoEventDescriptor,
    .PumpEvents = NoEvents,
    .ConnectionError = NeverLost,
    .SetSurfaceTitle = IgnoreTitle,
    .SetSurfaceCursor = IgnoreCursor,
    .ActivateSurface = IgnoreActivation,
    .QueryPointer = NoPointer,
    .SetClipboardText = headless::SetClipboardText,
    .GetClipboardText = headless::GetClipboardText,
};

}  // namespace

const Backend& HeadlessBackend() { return kHeadless; }

}  // namespace vcl::backends
