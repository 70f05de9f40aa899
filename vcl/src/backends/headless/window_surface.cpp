// Window surfaces of the headless backend: pbuffers that follow the window's size.
#include "backends/headless/window_surface.hpp"

#include <algorithm>

#include "backends/egl/egl_error.hpp"
#include "backends/egl/egl_formats.hpp"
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

EGLSurface CreatePbuffer(EGLDisplay d, EGLConfig config, int width, int height) {
    // EGL pbuffers cannot be empty; a 0-sized window keeps a 1 x 1 one that nothing reads.
    const EGLint attribs[] = {EGL_WIDTH, std::max(width, 1), EGL_HEIGHT, std::max(height, 1), EGL_NONE};
    EGLSurface s = eglCreatePbufferSurface(d, config, attribs);
    if (s == EGL_NO_SURFACE)
        egl::Failed("eglCreatePbufferSurface");
    else
        ClearPbuffer(s, config);
    return s;
}

void DestroyPbuffers(EGLDisplay d, const Pbuffers& p) {
    if (p.front != EGL_NO_SURFACE && p.front != p.back) eglDestroySurface(d, p.front);
    if (p.back != EGL_NO_SURFACE) eglDestroySurface(d, p.back);
}

bool CreatePbuffers(const Format& f, int width, int height, Pbuffers& out) {
    EGLDisplay d = Display();
    if (d == EGL_NO_DISPLAY) return egl::NotStarted();
    Pbuffers p;
    p.back = CreatePbuffer(d, f.config, width, height);
    p.front = f.doubleBuffered ? CreatePbuffer(d, f.config, width, height) : p.back;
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
    return s;
}

void DestroySurface(Surface* surface) {
    WindowSurface* s = AsWindowSurface(surface);
    if (!s) return;
    ForgetSurface(*s);
    if (s->format) DestroyPbuffers(Display(), {s->back, s->front});
    delete s;
}

bool SetSurfaceFormat(Surface* surface, int format) {
    WindowSurface* s = AsWindowSurface(surface);
    const Format* f = egl::FindFormat(Formats(), format);
    if (!s || !f || s->format) return false;
    Pbuffers p;
    if (!CreatePbuffers(*f, s->width, s->height, p)) return false;
    s->format = f;
    s->back = p.back;
    s->front = p.front;
    return true;
}

bool ResizeSurface(Surface* surface, int width, int height) {
    WindowSurface* s = AsWindowSurface(surface);
    if (!s) return false;
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == s->width && height == s->height) return true;
    if (s->format) {
        Pbuffers fresh;
        if (!CreatePbuffers(*s->format, width, height, fresh)) return false;
        Pbuffers old{s->back, s->front};
        s->back = fresh.back;
        s->front = fresh.front;
        RebindAfterRecreate(*s);
        // EGL defers the deletion of a pbuffer that some thread still has bound.
        DestroyPbuffers(Display(), old);
    }
    s->width = width;
    s->height = height;
    return true;
}

bool ReadPixels(Surface* surface, int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes) {
    WindowSurface* s = AsWindowSurface(surface);
    if (!s || !ValidPixelRequest(bgra, w, h, strideBytes)) return false;

    // The part of the request that lies on the window; the rest reads as 0.
    const PixelSpan on = s->format ? Intersect({x, y, x + w, y + h}, {0, 0, s->width, s->height}) : PixelSpan{};
    ClearOutside(bgra, strideBytes, x, y, w, h, on);
    if (on.Empty()) return true;
    if (!ReadPbufferFrame(s->front, s->format->config, s->height, on, x, y, bgra, strideBytes)) return false;
    egl::ShowThroughPalette(*s, on, x, y, bgra, strideBytes);
    return true;
}

}  // namespace vcl::backends::headless
