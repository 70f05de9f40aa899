// The x11 backend's table of operations, one for each GL path.
//
// One Xlib connection to $DISPLAY for the process (XInitThreads first), and OpenGL on it through
// GLX (first) or through EGL (eglGetPlatformDisplayEXT(EGL_PLATFORM_X11_EXT, display)), chosen once
// when the display opens (gl_path.hpp); rendering is desktop OpenGL in a compatibility-profile context,
// as in the headless backend. The two tables share everything but the pixel formats, the window
// drawables, the contexts and presentation. The files beside this one:
//   x_connection      the connection, the GL path, the EGL display, X errors that never exit the
//                     process, and the loss of the server, after which nothing reaches Xlib or GL
//   gl_path           the choice between GLX and EGL, LUMIVANE_X11_GL and its log line
//   geometry_guard    VCL35's XGetGeometry, a defined size for Mesa's GLX when the server has gone
//   pixel_formats     the Win32 formats of the window configs of the default visual (EGL)
//   glx_formats       ... of its GLX FBConfigs
//   glx_surface, glx_context, glx_frame, glx_reader
//                     the GLX path's drawables, contexts, presentation and kept frames
//   window_surface    X windows placed, sized and mapped as the Win32 windows; reading them back
//   presented_frame   the frame a window presented, kept for captures and read through GL
//   surface_registry  the surfaces by their X windows, for the pump
//   rendering_context contexts, per-thread binding, presentation
//   event_pump        the server's events as WindowEvents (the list of what is delivered)
//   key_translation   keys as virtual-key codes
//   input_method      the characters that keys type, through the X input method
//   popup_surface     override-redirect windows for menus and hints
//   top_level         what a top-level window is to the window manager: class, protocols, title,
//                     activation
//   pointer           cursor shapes and where the pointer is
//   screen            the screen's size, depth and resolution
// What every EGL backend shares (the format list, contexts and binding, reader contexts, palette
// quantisation, reading frames through GL) is in ../egl.
#include "backends/x11/x11_backend.hpp"

#include "backends/backend_error.hpp"
#include "backends/common_operations.hpp"
#include "backends/egl/egl_start.hpp"
#include "backends/egl/format_list.hpp"
#include "backends/egl/window_core.hpp"
#include "backends/x11/event_pump.hpp"
#include "backends/x11/glx_context.hpp"
#include "backends/x11/glx_formats.hpp"
#include "backends/x11/glx_surface.hpp"
#include "backends/x11/pixel_formats.hpp"
#include "backends/x11/pointer.hpp"
#include "backends/x11/popup_surface.hpp"
#include "backends/x11/rendering_context.hpp"
#include "backends/x11/screen.hpp"
#include "backends/x11/top_level.hpp"
#include "backends/x11/window_surface.hpp"
#include "backends/x11/x_connection.hpp"
// Last: it brings Xlib, whose macros would rewrite names in the headers above.
#include "backends/x11/clipboard.hpp"

namespace vcl::backends {
namespace {

// The EGL path exists only where EGL started on the display (so OpenGLUnavailable can only say
// that it offers no format).
constexpr Backend kX11 = {
    .name = "x11",
    .GetScreenMetrics = x11::X11Screen,
    .PixelFormatCount = egl::FormatCount<x11::Formats>,
    .OpenGLUnavailable = egl::OpenGLUnavailable<x11::Formats>,
    .DescribePixelFormat = egl::DescribeFormat<x11::Formats>,
    .CreateSurface = x11::CreateSurface,
    .CreatePopupSurface = x11::CreatePopupSurface,
    .DestroySurface = x11::DestroySurface,
    .ResizeSurface = x11::ResizeSurface,
    .PlaceSurface = x11::PlaceSurface,
    .SetSurfaceFormat = x11::SetSurfaceFormat,
    .CreateContext = x11::CreateContext,
    .DeleteContext = x11::DeleteContext,
    .MakeCurrent = x11::MakeCurrent,
    .SwapBuffers = x11::SwapBuffers,
    .ReadPixels = x11::ReadPixels,
    .RealizePalette = egl::RealizePalette,
    .DrawPixels = x11::DrawPixels,
    .EventDescriptor = x11::EventDescriptor,
    .PumpEvents = x11::PumpEvents,
    .ConnectionError = x11::ConnectionError,
    .SetSurfaceTitle = x11::SetSurfaceTitle,
    .SetSurfaceCursor = x11::SetSurfaceCursor,
    .ActivateSurface = x11::ActivateSurface,
    .QueryPointer = x11::QueryPointer,
    .GrabPointer = x11::GrabPointer,
    .SetClipboardText = x11::SetClipboardText,
    .GetClipboardText = x11::GetClipboardText,
    .SetPrimaryText = x11::SetPrimaryText,
    .GetPrimaryText = x11::GetPrimaryText,
};

int GlxFormatCount() { return static_cast<int>(x11::GlxFormats().size()); }

const char* GlxOpenGLUnavailable() {
    if (const x11::Connection* c = x11::Open(); c && c->glUnavailable) return c->glUnavailable;
    return x11::GlxFormats().empty() ? "OpenGL is not available: GLX started on the X display but offers no "
                                       "pixel format with desktop OpenGL for its default visual"
                                     : nullptr;
}

bool GlxDescribe(int format, PIXELFORMATDESCRIPTOR* out) {
    const x11::GlxFormat* f = x11::FindGlxFormat(format);
    if (!f || !out) return false;
    *out = f->common.pfd;
    return true;
}

// The GLX path: the EGL path's table with GLX's own GL operations. The window system's half
// (windows, events, pointer, clipboard) is the same on both paths.
constexpr Backend WithGlxRendering(Backend b) {
    b.PixelFormatCount = GlxFormatCount;
    b.OpenGLUnavailable = GlxOpenGLUnavailable;
    b.DescribePixelFormat = GlxDescribe;
    b.DestroySurface = x11::GlxDestroySurface;
    b.ResizeSurface = x11::GlxResizeSurface;
    b.SetSurfaceFormat = x11::GlxSetSurfaceFormat;
    b.CreateContext = x11::GlxCreateContext;
    b.DeleteContext = x11::GlxDeleteContext;
    b.MakeCurrent = x11::GlxMakeCurrent;
    b.SwapBuffers = x11::GlxSwapBuffers;
    b.ReadPixels = x11::GlxReadPixels;
    b.SharedFrame = x11::GlxSharedFrame;
    return b;
}

constexpr Backend kX11Glx = WithGlxRendering(kX11);

}  // namespace

const Backend* X11Backend() {
    const x11::Connection* c = x11::Open();
    if (!c) {
        x11::Unavailable();
        return nullptr;
    }
    switch (c->glPath) {
        case x11::GlPath::Glx: return &kX11Glx;
        case x11::GlPath::Egl:
            if (x11::Formats().empty()) {
                SetBackendError(ErrorSource::Egl, "eglGetConfigs", EGL_SUCCESS, egl::NoPixelFormatMessage());
                return nullptr;
            }
            return &kX11;
        // A forced path that did not start, or a refused LUMIVANE_X11_GL: windows without OpenGL,
        // and OpenGLUnavailable says why.
        case x11::GlPath::Missing: return &kX11Glx;
    }
    return nullptr;
}

}  // namespace vcl::backends
