// The headless backend's table of operations.
//
// Windows exist only as EGL pbuffers on Mesa's surfaceless platform
// (eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL)). What
// every EGL backend shares (the format list, contexts and binding, reader contexts, palette
// quantisation) is in ../egl; the files beside this one add the drawables:
//   egl_display      the display: started lazily, once per process; terminated at exit
//   pixel_formats    the Win32 format list of the pbuffer configs
//   window_surface   a window's pbuffers, re-created on resize; reading what the window shows
//   rendering_context presentation (SwapBuffers) and the binding around re-created pbuffers
//   presentation     what SwapBuffers does at the EGL/GL level (and what a raw loop must repeat):
//                    colour exchanged, depth and stencil carried over
//   pbuffer_access   reading, clearing and copying between pbuffers with the backend's own context
// There is no window system (../common_operations.hpp). The screen is fictitious: 1920 x 1080 at
// 96 pixels per inch, 32 bits per pixel, and no monitor shows it (GetSystemMetrics(SM_CMONITORS)
// is 0).
#include "backends/headless/headless_backend.hpp"

#include "backends/common_operations.hpp"
#include "backends/egl/format_list.hpp"
#include "backends/egl/window_core.hpp"
#include "backends/headless/clipboard.hpp"
#include "backends/headless/pixel_formats.hpp"
#include "backends/headless/rendering_context.hpp"
#include "backends/headless/window_surface.hpp"

namespace vcl::backends {
namespace {

ScreenMetrics HeadlessScreen() { return {96, 96, 1920, 1080, 32, 0}; }

const Backend kHeadless = {
    .name = "headless",
    .GetScreenMetrics = HeadlessScreen,
    .PixelFormatCount = egl::FormatCount<headless::Formats>,
    .OpenGLUnavailable = egl::OpenGLUnavailable<headless::Formats>,
    .DescribePixelFormat = egl::DescribeFormat<headless::Formats>,
    .CreateSurface = headless::CreateSurface,
    .CreatePopupSurface = headless::CreatePopupSurface,
    .DestroySurface = headless::DestroySurface,
    .ResizeSurface = headless::ResizeSurface,
    .PlaceSurface = common::IgnorePlacement,
    .SetSurfaceFormat = headless::SetSurfaceFormat,
    .CreateContext = headless::CreateContext,
    .DeleteContext = headless::DeleteContext,
    .MakeCurrent = headless::MakeCurrent,
    .SwapBuffers = headless::SwapBuffers,
    .ReadPixels = headless::ReadPixels,
    .RealizePalette = egl::RealizePalette,
    .DrawPixels = headless::DrawPixels,
    .EventDescriptor = common::NoEventDescriptor,
    .PumpEvents = common::NoEvents,
    .ConnectionError = common::NeverLost,
    .SetSurfaceTitle = common::IgnoreTitle,
    .SetSurfaceCursor = common::IgnoreCursor,
    .ActivateSurface = common::IgnoreActivation,
    .QueryPointer = common::NoPointer,
    .GrabPointer = common::NoGrab,
    .SetClipboardText = headless::SetClipboardText,
    .GetClipboardText = headless::GetClipboardText,
    .SetPrimaryText = headless::SetPrimaryText,
    .GetPrimaryText = headless::GetPrimaryText,
};

}  // namespace

const Backend* HeadlessBackend() { return &kHeadless; }

}  // namespace vcl::backends
