// An x11 window's drawable: an X window inside its parent's (a top-level one on the root window),
// made with the screen's default visual and mapped while the Win32 window is shown and not empty.
// Its pixel format gives it an EGL window surface; Mesa presents into the X window on
// eglSwapBuffers. A capture reads the window's own frame through GL (presented_frame.hpp), whether
// another window covers it, it lies partly off the screen, or it is hidden or iconified. A window
// without a pixel format has no frame of its own: what GDI drew on it (its picture) is read back,
// else what the X server shows.
//
// Every window hears its exposures and the pointer and keyboard in it; a top-level one also its
// own structure (where it is, whether it is mapped) and the focus, and takes part in the window
// manager's protocols (top_level.hpp). The pump finds a window's surface by its X window
// (surface_registry.hpp).
#pragma once

#include <EGL/egl.h>

#include <cstdint>
#include <vector>

#include "backends/backend.hpp"
#include "backends/egl/window_core.hpp"
#include "backends/window_picture.hpp"
#include "backends/x11/frame_keeping.hpp"
#include "backends/x11/pixel_formats.hpp"
// Last: Xlib's macros (None, Bool, Status, ...) would otherwise rewrite names in the headers above.
#include <X11/Xlib.h>

namespace vcl::backends::x11 {

// What the server tells every window, and a top-level one besides.
constexpr long kWindowEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                  EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask;
constexpr long kTopLevelEventMask = kWindowEventMask | StructureNotifyMask | FocusChangeMask;

// Where a window is and whether it is mapped, as far as this process knows: what it last asked
// for, or what the pump last reported of a change made from outside (a window manager, another
// client). The pump reports what differs from it, so our own requests coming back as
// notifications are never reported as if somebody else had made them.
struct KnownGeometry {
    int x = 0, y = 0;  // in the parent; a top-level window's on the screen
    int width = 0, height = 0;
    bool mapped = false;
};

struct GlxDrawable;  // the GLX path's part of a window (glx_surface.hpp)

// width and height (egl::WindowCore) are the size of the EGL surface, as the Win32 window last
// gave it.
struct WindowSurface : egl::WindowCore {
    ::Window window = 0;
    ::Window topLevelWindow = 0;  // the window itself for a top-level one
    bool shown = false;  // as the Win32 window last placed it
    KnownGeometry known;
    bool focused = false;           // a top-level window that has the keyboard, as last reported
    ::XIC inputContext = nullptr;   // a top-level window's, when an input method opened
    bool inputContextTried = false; // opened (or found none to open) at its first key event
    EGLSurface egl = EGL_NO_SURFACE;
    // Whether the EGL surface keeps its buffer across presentations; a config that cannot leaves
    // the buffer undefined after a swap, and the window is then read from the X server instead.
    bool preserved = false;
    // A double-buffered window's copy of the frame it presented last (presented_frame.hpp), while
    // frameIsLastPresented: presentations that keep no frame (frame_keeping.hpp) leave it behind.
    EGLSurface frame = EGL_NO_SURFACE;
    bool frameIsLastPresented = true;
    FrameKeeping keeping;
    // What GDI drew on a window without a format; put into the X window as it is drawn and read
    // back from here, so that a covered window still gives its own picture.
    WindowPicture picture;
    GlxDrawable* glx = nullptr;  // on the GLX path, once the window has a pixel format

    bool TopLevel() const { return topLevelWindow == window; }
};

inline WindowSurface* AsWindowSurface(Surface* s) { return static_cast<WindowSurface*>(s); }

Surface* CreateSurface(Surface* parent, int width, int height);

// What a new X window is: a child of its parent's, a managed top-level window, or a popup one
// outside the window manager (popup_surface.hpp). A popup window counts as top-level here: it is
// on the root window and its own topLevelWindow.
enum class WindowRole { Child, TopLevel, Popup };
Surface* CreateWindowSurface(Surface* parent, int width, int height, WindowRole role);
void DestroySurface(Surface* surface);
bool ResizeSurface(Surface* surface, int width, int height);
void PlaceSurface(Surface* surface, int x, int y, bool shown);
bool SetSurfaceFormat(Surface* surface, int format);
bool ReadPixels(Surface* surface, int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes);
bool DrawPixels(Surface* surface, int x, int y, int w, int h, const std::uint32_t* bgra, int strideBytes);

}  // namespace vcl::backends::x11
