#include "backends/x11/glx_surface.hpp"

#include <mutex>

#include "backends/egl/reader_binding.hpp"
#include "backends/egl/palette_quantize.hpp"
#include "backends/x11/glx_context.hpp"
#include "backends/x11/glx_frame.hpp"
#include "backends/x11/glx_reader.hpp"
#include "backends/x11/presented_frame.hpp"
#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {
namespace {

// A GLX window drawable on the X window, black like a new window's (a new buffer's contents are
// otherwise whatever its memory held); 0 when GLX refused it.
GLXWindow CreateDrawable(const Connection& c, const GlxFormat& f, ::Window window) {
    GLXWindow drawable = 0;
    {
        ErrorTrap trap(c);
        drawable = glXCreateWindow(c.x, f.config, window, nullptr);
        if (trap.Check() != 0) {
            if (drawable) glXDestroyWindow(c.x, drawable);
            return 0;
        }
    }
    std::lock_guard<std::mutex> lock(egl::ReaderLock());
    GlxReaderBinding binding(c.x, drawable, f.config);
    if (binding.Bound()) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    return drawable;
}

}  // namespace

bool GlxSetSurfaceFormat(Surface* surface, int format) {
    WindowSurface* s = AsWindowSurface(surface);
    const GlxFormat* f = FindGlxFormat(format);
    const Connection* c = Open();
    if (!c || ConnectionBroken(*c)) return Unavailable();
    if (!s || !f || s->format) return false;
    const GLXWindow drawable = CreateDrawable(*c, *f, s->window);
    if (!drawable) return false;
    s->glx = new GlxDrawable;
    s->glx->drawable = drawable;
    s->glx->format = f;
    s->format = &f->common;
    return true;
}

void GlxDestroySurface(Surface* surface) {
    WindowSurface* s = AsWindowSurface(surface);
    if (!s) return;
    if (s->glx) {
        GlxForgetSurface(*s);
        // After the server has gone nothing is left to give back there.
        if (const Connection* c = Open(); c && !ConnectionBroken(*c)) {
            DropGlxFrameStore(*s);
            glXDestroyWindow(c->x, s->glx->drawable);
        }
        delete s->glx;
        s->glx = nullptr;
    }
    DestroySurface(surface);  // the X window
}

bool GlxResizeSurface(Surface* surface, int width, int height) {
    WindowSurface* s = AsWindowSurface(surface);
    const int oldWidth = s ? s->width : 0, oldHeight = s ? s->height : 0;
    if (!ResizeSurface(surface, width, height)) return false;  // the X window
    const Connection* c = Open();
    if (!s->glx || !c || (s->width == oldWidth && s->height == oldHeight)) return true;
    if (ConnectionBroken(*c)) return Unavailable();
    // Mesa learns a drawable's new size only at its next presentation, so the first frame after a
    // resize would be drawn at the old size: the drawable is made again instead and, like a new
    // window, starts black. (An X window has one GLX window at a time.)
    DropGlxFrameStore(*s);
    GlxReleaseBeforeRecreate(*s);
    glXDestroyWindow(c->x, s->glx->drawable);
    s->glx->drawable = CreateDrawable(*c, *s->glx->format, s->window);
    GlxRebindAfterRecreate(*s);
    return s->glx->drawable != 0;
}

bool GlxReadPixels(Surface* surface, int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!c) return Unavailable();
    if (!s || !ValidPixelRequest(bgra, w, h, strideBytes)) return false;
    // A window without a pixel format has no frame of its own: the X server's pixels.
    if (!s->glx || !s->glx->drawable) return ReadPixels(surface, x, y, w, h, bgra, strideBytes);
    // A single-buffered window shows what was drawn so far, as its drawing would on the screen.
    if (!s->format->doubleBuffered) GlxPresentSingleBuffered(*s);
    const PixelSpan on = Intersect({x, y, x + w, y + h}, {0, 0, s->width, s->height});
    ClearOutside(bgra, strideBytes, x, y, w, h, on);
    if (on.Empty()) return true;
    if (!ReadGlxFrame(*c, *s, on, x, y, bgra, strideBytes)) return false;
    std::uint32_t* first = PixelRow(bgra, strideBytes, on.y0 - y) + (on.x0 - x);
    egl::QuantizeThroughPalette(*s->format, s->palette, first, on.x1 - on.x0, on.y1 - on.y0, strideBytes);
    return true;
}

}  // namespace vcl::backends::x11

namespace vcl::backends::x11 {

std::shared_ptr<const util::PixelMemory> GlxSharedFrame(Surface* surface, int width, int height) {
    WindowSurface* s = AsWindowSurface(surface);
    if (!s || !s->glx || !s->glx->drawable) return nullptr;
    // Palette formats show their pixels through the realised palette, which ReadPixels applies.
    // (Xlib's None macro stands in the way of naming PaletteMode's first value here.)
    const PaletteMode palette = s->format->palette;
    if (palette == PaletteMode::Rgb332 || palette == PaletteMode::ColorIndex) return nullptr;
    const Connection* c = Open();
    if (!c) return nullptr;
    return ShareGlxFrame(*c, *s, GlxBoundHere(*s), width, height);
}

}  // namespace vcl::backends::x11
