// Window surfaces of the x11 backend: X windows that follow the Win32 window's place, size and
// visibility, with an EGL window surface once the window has a pixel format.
#include "backends/x11/window_surface.hpp"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "backends/egl/egl_error.hpp"
#include "backends/egl/reader_binding.hpp"
#include "backends/read_pixels.hpp"
#include "backends/x11/presented_frame.hpp"
#include "backends/x11/rendering_context.hpp"
#include "backends/x11/surface_registry.hpp"
#include "backends/x11/top_level.hpp"
#include "backends/x11/x_connection.hpp"
#include "util/channel_mask.hpp"
#include "util/opaque_pixels.hpp"

namespace vcl::backends::x11 {
namespace {

// X windows cannot be empty: an empty Win32 window keeps a 1 x 1 X window that stays unmapped.
unsigned XSize(int v) { return static_cast<unsigned>(std::max(v, 1)); }

bool Empty(const WindowSurface& s) { return s.width <= 0 || s.height <= 0; }

// Maps or unmaps the window when the Win32 window wants otherwise than the server has it, as far
// as we know: a top-level window iconified from outside stays so until the program shows it.
void UpdateMapping(const Connection& c, WindowSurface& s) {
    const bool wanted = s.shown && !Empty(s);
    if (wanted == s.known.mapped) return;
    s.known.mapped = wanted;
    if (wanted)
        XMapWindow(c.x, s.window);
    else
        XUnmapWindow(c.x, s.window);
    XFlush(c.x);
}

// For a window without a frame of its own: the part of the window that the X server can give
// back, all of it when it is viewable and on the screen (XGetImage refuses rectangles that leave
// the screen or a window that is not viewable).
PixelSpan ReadablePart(const Connection& c, const WindowSurface& s) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(c.x, s.window, &a) || a.map_state != IsViewable) return {};
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(c.x, s.window, c.root, 0, 0, &rootX, &rootY, &child)) return {};
    const int screenW = DisplayWidth(c.x, c.screen), screenH = DisplayHeight(c.x, c.screen);
    return {std::max(0, -rootX), std::max(0, -rootY), std::min(s.width, screenW - rootX),
            std::min(s.height, screenH - rootY)};
}

// An image's rows as 0x00RRGGBB words. The usual 24-bit TrueColor screen keeps its pixels as
// little-endian 32-bit words with the layout Win32's DIBs use, so its rows are copied; any other
// layout goes through its channel masks pixel by pixel.
void CopyImageRows(XImage* image, int w, int h, std::uint32_t* dst, int strideBytes) {
    const bool native = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    const util::ChannelMask red(static_cast<std::uint32_t>(image->red_mask)),
        green(static_cast<std::uint32_t>(image->green_mask)), blue(static_cast<std::uint32_t>(image->blue_mask));
    for (int row = 0; row < h; ++row) {
        std::uint32_t* out = PixelRow(dst, strideBytes, row);
        if (native) {
            util::CopyOpaquePixels(image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line, out,
                                   static_cast<std::size_t>(w));
            continue;
        }
        for (int col = 0; col < w; ++col) {
            const auto p = static_cast<std::uint32_t>(XGetPixel(image, col, row));
            out[col] = red.Expand(p) << 16 | green.Expand(p) << 8 | blue.Expand(p);
        }
    }
}

// Makes the window's EGL surface; preserved says whether its buffer survives presentations. A
// single-buffered format draws into what it shows, so its drawing must survive each presentation;
// a double-buffered one keeps the frame it presented for captures. (With Mesa's software
// rasteriser the buffer is only copied into the window, so keeping it costs nothing.)
// What the window presented last (a single-buffered one: what was drawn), from its own buffers: the
// request's part on the window is read, the rest reads as 0; a palette format's pixels as the
// realised palette shows them.
bool ReadOwnFrame(WindowSurface& s, int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes) {
    const PixelSpan on = Intersect({x, y, x + w, y + h}, {0, 0, s.width, s.height});
    ClearOutside(bgra, strideBytes, x, y, w, h, on);
    if (on.Empty()) return true;
    if (!ReadPresentedFrame(s, on, x, y, bgra, strideBytes)) return false;
    egl::ShowThroughPalette(s, on, x, y, bgra, strideBytes);
    return true;
}

// Puts a part of the window's picture into the X window. The usual 24-bit TrueColor screen takes
// the picture's words as they are; any other layout gets them pixel by pixel through its masks.
void ShowPicture(const Connection& c, const WindowSurface& s, const PixelSpan& on) {
    static GC gc = XCreateGC(c.x, c.root, 0, nullptr);
    const unsigned w = static_cast<unsigned>(on.x1 - on.x0), h = static_cast<unsigned>(on.y1 - on.y0);
    XImage* image = XCreateImage(c.x, c.visual, static_cast<unsigned>(c.depth), ZPixmap, 0, nullptr, w, h, 32, 0);
    if (!image) return;
    const bool native = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    const util::ChannelMask red(static_cast<std::uint32_t>(image->red_mask)),
        green(static_cast<std::uint32_t>(image->green_mask)), blue(static_cast<std::uint32_t>(image->blue_mask));
    std::vector<char> data(static_cast<std::size_t>(image->bytes_per_line) * h);
    image->data = data.data();
    for (int row = 0; row < static_cast<int>(h); ++row) {
        const std::uint32_t* from = s.picture.Row(on.y0 + row) + on.x0;
        if (native) {
            std::memcpy(image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line, from, w * 4u);
            continue;
        }
        for (int col = 0; col < static_cast<int>(w); ++col) {
            const std::uint32_t p = from[col];
            XPutPixel(image, col, row, red.Reduce(p >> 16 & 0xFF) | green.Reduce(p >> 8 & 0xFF) | blue.Reduce(p & 0xFF));
        }
    }
    XPutImage(c.x, s.window, gc, image, 0, 0, on.x0, on.y0, w, h);
    image->data = nullptr;  // the vector owns it
    XDestroyImage(image);
    XFlush(c.x);
}

EGLSurface CreateEglSurface(const Connection& c, const Format& f, ::Window window, bool& preserved) {
    const EGLint attribs[] = {EGL_RENDER_BUFFER, EGL_BACK_BUFFER, EGL_NONE};
    EGLSurface egl = eglCreateWindowSurface(c.egl, f.config, static_cast<EGLNativeWindowType>(window), attribs);
    if (egl == EGL_NO_SURFACE) egl::Failed("eglCreateWindowSurface");
    preserved = egl != EGL_NO_SURFACE && eglSurfaceAttrib(c.egl, egl, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    return egl;
}

}  // namespace

Surface* CreateSurface(Surface* parent, int width, int height) {
    return CreateWindowSurface(parent, width, height, parent ? WindowRole::Child : WindowRole::TopLevel);
}

Surface* CreateWindowSurface(Surface* parent, int width, int height, WindowRole role) {
    const Connection* c = Open();
    if (!c) {
        Unavailable();
        return nullptr;
    }
    const WindowSurface* parentSurface = AsWindowSurface(parent);
    XSetWindowAttributes a{};
    a.background_pixel = BlackPixel(c->x, c->screen);
    a.border_pixel = 0;
    a.colormap = c->colormap;
    a.event_mask = role == WindowRole::TopLevel ? kTopLevelEventMask : kWindowEventMask;
    unsigned long mask = CWBackPixel | CWBorderPixel | CWColormap | CWEventMask;
    if (role == WindowRole::Popup) {
        a.override_redirect = True;
        a.save_under = True;
        mask |= CWOverrideRedirect | CWSaveUnder;
    }
    const ::Window parentWindow = parentSurface ? parentSurface->window : c->root;
    ::Window window = 0;
    {
        ErrorTrap trap(*c);
        window = XCreateWindow(c->x, parentWindow, 0, 0, XSize(width), XSize(height), 0, c->depth, InputOutput,
                               c->visual, mask, &a);
        if (const int error = trap.Check(); error != 0) {
            FailedX("XCreateWindow", error);
            if (window) XDestroyWindow(c->x, window);
            return nullptr;
        }
    }
    auto* s = new WindowSurface;
    egl::StartWindowCore(*s, width, height);
    s->window = window;
    s->topLevelWindow = parentSurface ? parentSurface->topLevelWindow : window;
    s->known = {0, 0, static_cast<int>(XSize(width)), static_cast<int>(XSize(height)), false};
    s->picture.Resize(s->width, s->height);
    if (role == WindowRole::TopLevel) SetUpTopLevel(*c, *s);
    RegisterSurface(*s);
    return s;
}

void DestroySurface(Surface* surface) {
    WindowSurface* s = AsWindowSurface(surface);
    if (!s) return;
    UnregisterSurface(*s);
    ForgetSurface(*s);
    // After the server has gone nothing is left to give back there.
    if (const Connection* c = Open()) {
        if (s->TopLevel()) TearDownTopLevel(*s);
        if (s->egl != EGL_NO_SURFACE) eglDestroySurface(c->egl, s->egl);
        if (s->frame != EGL_NO_SURFACE) eglDestroySurface(c->egl, s->frame);
        // A child whose parent went first is already gone with it; the error that says so is dropped.
        XDestroyWindow(c->x, s->window);
        XFlush(c->x);
    }
    delete s;
}

bool ResizeSurface(Surface* surface, int width, int height) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!s) return false;
    if (!c) return Unavailable();
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The window may already have the size (a top-level one sized from outside, which the Win32
    // window now follows) while the EGL surface has not, or the other way round.
    const bool sameSurface = width == s->width && height == s->height;
    const bool sameWindow = static_cast<int>(XSize(width)) == s->known.width &&
                            static_cast<int>(XSize(height)) == s->known.height;
    if (sameSurface && sameWindow) return true;
    const bool wasEmpty = Empty(*s);
    s->width = width;
    s->height = height;
    s->picture.Resize(width, height);
    if (!sameWindow) {
        s->known.width = static_cast<int>(XSize(width));
        s->known.height = static_cast<int>(XSize(height));
        XResizeWindow(c->x, s->window, XSize(width), XSize(height));
    }
    if (Empty(*s) != wasEmpty) UpdateMapping(*c, *s);
    XFlush(c->x);
    if (sameSurface || s->egl == EGL_NO_SURFACE) return true;
    // Mesa reads a window surface's size again only after the next presentation, so the first
    // frame after a resize would be drawn at the old size: the surface is made again instead, and
    // like a new one it starts black. (A window may have one EGL surface at a time.)
    ReleaseBeforeRecreate(*s);
    eglDestroySurface(c->egl, s->egl);
    s->egl = CreateEglSurface(*c, *s->format, s->window, s->preserved);
    RebindAfterRecreate(*s);
    if (s->frame != EGL_NO_SURFACE) {
        eglDestroySurface(c->egl, s->frame);
        s->frame = egl::CreateBlackPbuffer(c->egl, s->format->config, width, height);
        s->frameIsLastPresented = true;
    }
    return s->egl != EGL_NO_SURFACE;
}

void PlaceSurface(Surface* surface, int x, int y, bool shown) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!s || !c) return;
    s->shown = shown;
    // A top-level window moved from outside is where the pump last said; the Win32 window that
    // follows it asks for that place again, which must not move it once more (a window manager's
    // frame would push it by its decoration every time).
    if (x != s->known.x || y != s->known.y) {
        s->known.x = x;
        s->known.y = y;
        XMoveWindow(c->x, s->window, x, y);
        XFlush(c->x);
    }
    UpdateMapping(*c, *s);
}

bool SetSurfaceFormat(Surface* surface, int format) {
    WindowSurface* s = AsWindowSurface(surface);
    const Format* f = egl::FindFormat(Formats(), format);
    const Connection* c = Open();
    if (!s || !f || s->format) return false;
    if (!c) return Unavailable();
    bool preserved = false;
    EGLSurface egl = CreateEglSurface(*c, *f, s->window, preserved);
    if (egl == EGL_NO_SURFACE) return false;
    s->egl = egl;
    s->preserved = preserved;
    if (f->doubleBuffered) s->frame = egl::CreateBlackPbuffer(c->egl, f->config, s->width, s->height);
    s->format = f;
    return true;
}

bool ReadPixels(Surface* surface, int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!s || !ValidPixelRequest(bgra, w, h, strideBytes)) return false;
    if (!c) return Unavailable();
    // A single-buffered window shows what was drawn so far, as its drawing would on the screen.
    if (s->format && !s->format->doubleBuffered) PresentSingleBuffered(*s);
    if (s->format && s->egl != EGL_NO_SURFACE && (s->frame != EGL_NO_SURFACE || s->preserved))
        return ReadOwnFrame(*s, x, y, w, h, bgra, strideBytes);
    if (!s->format && !s->picture.Empty()) {
        s->picture.Read(x, y, w, h, bgra, strideBytes);
        return true;
    }

    // The part of the request that the server can give back; the rest reads as 0.
    PixelSpan r = Intersect({x, y, x + w, y + h}, ReadablePart(*c, *s));
    XImage* image = r.Empty() ? nullptr
                              : XGetImage(c->x, s->window, r.x0, r.y0, static_cast<unsigned>(r.x1 - r.x0),
                                          static_cast<unsigned>(r.y1 - r.y0), AllPlanes, ZPixmap);
    if (!image) r = {};
    ClearOutside(bgra, strideBytes, x, y, w, h, r);
    if (!image) return true;
    std::uint32_t* first = PixelRow(bgra, strideBytes, r.y0 - y) + (r.x0 - x);
    CopyImageRows(image, r.x1 - r.x0, r.y1 - r.y0, first, strideBytes);
    XDestroyImage(image);
    egl::ShowThroughPalette(*s, r, x, y, bgra, strideBytes);
    return true;
}

bool DrawPixels(Surface* surface, int x, int y, int w, int h, const std::uint32_t* bgra, int strideBytes) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!s || !c || s->format || !ValidPixelRequest(bgra, w, h, strideBytes)) return false;
    const PixelSpan on = s->picture.Put(x, y, w, h, bgra, strideBytes);
    if (!on.Empty()) ShowPicture(*c, *s, on);
    return true;
}

}  // namespace vcl::backends::x11
