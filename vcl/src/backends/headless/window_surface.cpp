// Window surfaces of the headless backend: pbuffers that follow the window's size.
#include "backends/headless/window_surface.hpp"

#include <algorithm>

#include "backends/egl/egl_error.hpp"
#include "backends/egl/egl_formats.hpp"
#include "backends/egl/reader_binding.hpp"
#include "backends/egl/rendering_context.hpp"
#include "backends/headless/egl_display.hpp"
#include "backends/headless/pbuffer_access.hpp"
#include "backends/headless/rendering_context.hpp"
#include "backends/read_pixels.hpp"

namespace vcl::backends::headless {
namespace {

struct Pbuffers {
    EGLSurface back = EGL_NO_SURFACE;
    EGLSurface front = EGL_NO_SURFACE;
};

// Takes a half-made pair as well as a whole one. When single-buffered, front and back are the same
// handle, which must be destroyed only once.
void DestroyPbuffers(EGLDisplay d, const Pbuffers& p) {
    if (p.front != EGL_NO_SURFACE && p.front != p.back) eglDestroySurface(d, p.front);
    if (p.back != EGL_NO_SURFACE) eglDestroySurface(d, p.back);
}

// Writes out only when the whole pair exists. If one of two pbuffers cannot be made, the other is
// destroyed again and the caller's value stays as it was.
bool CreatePbuffers(const Format& f, int width, int height, Pbuffers& out) {
    EGLDisplay d = Display();
    if (d == EGL_NO_DISPLAY) return egl::NotStarted();
    Pbuffers p;
    p.back = egl::CreatePbuffer(d, f.config, width, height);
    p.front = f.doubleBuffered ? egl::CreatePbuffer(d, f.config, width, height) : p.back;
    if (p.back == EGL_NO_SURFACE || p.front == EGL_NO_SURFACE) {
        DestroyPbuffers(d, p);
        return false;
    }
    out = p;
    return true;
}

}  // namespace

Surface* CreateSurface(Surface* /*parent*/, int width, int height) {
    auto* s = new WindowSurface;
    egl::StartWindowCore(*s, width, height);
    // Uses the stored size, not the arguments, because StartWindowCore has already turned negative
    // sizes into empty ones.
    s->picture.Resize(s->width, s->height);
    return s;
}

Surface* CreatePopupSurface(int width, int height) { return CreateSurface(nullptr, width, height); }

void DestroySurface(Surface* surface) {
    WindowSurface* s = AsWindowSurface(surface);
    if (!s) return;
    // Has to come before the pbuffers are destroyed and the window is deleted: a context current
    // on this thread must let go of the surface while its handles are still valid.
    ForgetSurface(*s);
    if (s->format) DestroyPbuffers(Display(), {s->back, s->front});
    delete s;
}

bool SetSurfaceFormat(Surface* surface, int format) {
    WindowSurface* s = AsWindowSurface(surface);
    const Format* f = egl::FindFormat(Formats(), format);
    // A window takes a format once. A second call fails, even with the same index, and leaves the
    // existing pbuffers alone.
    if (!s || !f || s->format) return false;
    Pbuffers p;
    if (!CreatePbuffers(*f, s->width, s->height, p)) return false;
    // The window changes only after its pbuffers exist, so a failed call leaves it without a
    // format and can be repeated.
    s->format = f;
    s->back = p.back;
    s->front = p.front;
    s->backFresh = s->frontFresh = true;
    return true;
}

bool ResizeSurface(Surface* surface, int width, int height) {
    WindowSurface* s = AsWindowSurface(surface);
    if (!s) return false;
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Compared after clamping, so resizing a 0 x 10 window to -5 x 10 changes nothing and
    // succeeds. An unchanged size also keeps the pbuffers and what they show.
    if (width == s->width && height == s->height) return true;
    if (s->format) {
        Pbuffers fresh;
        // The new pair is made while the old one is still in place. On failure the window keeps
        // its old pbuffers and its old size, which still match.
        if (!CreatePbuffers(*s->format, width, height, fresh)) return false;
        Pbuffers old{s->back, s->front};
        s->back = fresh.back;
        s->front = fresh.front;
        s->backFresh = s->frontFresh = true;
        // A context that renders into the window here stays bound to it: it is no new one.
        if (egl::BoundHere(*s)) ClearFreshPbuffers(*s);
        // Moves this thread's context to the new back pbuffer before the old pair is destroyed;
        // otherwise its next frame would go to a surface the window no longer owns.
        RebindAfterRecreate(*s);
        // EGL defers the deletion of a pbuffer that some thread still has bound.
        DestroyPbuffers(Display(), old);
    }
    s->width = width;
    s->height = height;
    s->picture.Resize(width, height);
    return true;
}

bool ReadPixels(Surface* surface, int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes) {
    WindowSurface* s = AsWindowSurface(surface);
    if (!s || !ValidPixelRequest(bgra, w, h, strideBytes)) return false;
    if (!s->format) {
        s->picture.Read(x, y, w, h, bgra, strideBytes);
        return true;
    }

    // The part of the request that lies on the window; the rest reads as 0.
    const PixelSpan on = s->format ? Intersect({x, y, x + w, y + h}, {0, 0, s->width, s->height}) : PixelSpan{};
    // With x = -10 and w = 30 on a window 100 wide, the part on the window runs from 0 to 20: the
    // first 10 words of each row are zeroed here and the other 20 are left for the read below.
    ClearOutside(bgra, strideBytes, x, y, w, h, on);
    if (on.Empty()) return true;
    // A front pbuffer that was never cleared would hand its leftover memory to the caller.
    if (!ClearFreshPbuffers(*s)) return false;
    if (!ReadPbufferFrame(s->front, s->format->config, s->height, on, x, y, bgra, strideBytes)) return false;
    // Works on the words just read, so it must follow ReadPbufferFrame.
    egl::ShowThroughPalette(*s, on, x, y, bgra, strideBytes);
    return true;
}

// Each flag drops as soon as its pbuffer is black. If the front one fails after the back one
// succeeded, the next call tries only the front again and does not wipe what has since been drawn
// into the back.
bool ClearFreshPbuffers(WindowSurface& s) {
    if (!s.backFresh && !s.frontFresh) return true;
    EGLDisplay d = Display();
    if (d == EGL_NO_DISPLAY) return egl::NotStarted();
    if (s.backFresh && !egl::ClearToBlack(d, s.back, s.format->config)) return false;
    s.backFresh = false;
    // Single-buffered windows have one pbuffer under both names, so the clear above has served for
    // both.
    if (s.front == s.back) s.frontFresh = false;
    if (s.frontFresh && !egl::ClearToBlack(d, s.front, s.format->config)) return false;
    s.frontFresh = false;
    return true;
}

bool DrawPixels(Surface* surface, int x, int y, int w, int h, const std::uint32_t* bgra, int strideBytes) {
    WindowSurface* s = AsWindowSurface(surface);
    // Refused once the window has a format, because ReadPixels then takes its pixels from the
    // front pbuffer and no longer from the picture.
    if (!s || s->format || !ValidPixelRequest(bgra, w, h, strideBytes)) return false;
    s->picture.Put(x, y, w, h, bgra, strideBytes);
    return true;
}

}  // namespace vcl::backends::headless
