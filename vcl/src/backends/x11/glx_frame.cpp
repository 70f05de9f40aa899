#include "backends/x11/glx_frame.hpp"

#include <mutex>

#include "backends/egl/reader_binding.hpp"
#include "backends/egl/surface_pixels.hpp"
#include "backends/x11/glx_entries.hpp"
#include "backends/x11/glx_reader.hpp"
#include "backends/x11/presented_frame.hpp"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace vcl::backends::x11 {
namespace {

// With the reader current: a store of the window's size, made or sized again as needed. The
// store is a texture given its storage with BGRA pixels, so that Mesa lays it out as the window's
// buffer is laid out (B8G8R8A8): copying into it and reading it back in BGRA are then plain memory
// copies, where a renderbuffer of GL_RGBA8 would swizzle every pixel both ways.
bool EnsureStore(GlxDrawable& g, int width, int height) {
    const FramebufferEntries& gl = Framebuffers();
    if (!gl.Complete()) return false;
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    if (g.framebuffer && g.storeWidth == width && g.storeHeight == height) return true;
    if (!g.framebuffer) {
        gl.genFramebuffers(1, &g.framebuffer);
        glGenTextures(1, &g.texture);
    }
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    gl.bindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    g.storeWidth = width;
    g.storeHeight = height;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace

bool KeepGlxFrame(const Connection& c, WindowSurface& s) {
    GlxDrawable& g = *s.glx;
    if (g.swapsSinceCapture >= kKeepFramesAfterCapture) {
        g.holdsFrame = false;
        return true;
    }
    ++g.swapsSinceCapture;
    std::lock_guard<std::mutex> lock(egl::ReaderLock());
    GlxReaderBinding binding(c.x, g.drawable, g.format->config);
    // Binding asked the server for the window's size: if it went meanwhile, Mesa has a size the
    // failed request left, and the buffer must not be touched.
    if (!binding.Bound() || ConnectionBroken(c) || !EnsureStore(g, s.width, s.height)) {
        g.holdsFrame = false;
        return false;
    }
    const FramebufferEntries& gl = Framebuffers();
    const int w = g.storeWidth, h = g.storeHeight;
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, g.framebuffer);
    glReadBuffer(GL_BACK);
    gl.blitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    g.holdsFrame = glGetError() == GL_NO_ERROR;
    return g.holdsFrame;
}

bool ReadGlxFrame(const Connection& c, WindowSurface& s, const PixelSpan& on, int x, int y, std::uint32_t* bgra,
                  int strideBytes) {
    if (ConnectionBroken(c)) return Unavailable();
    GlxDrawable& g = *s.glx;
    std::lock_guard<std::mutex> lock(egl::ReaderLock());
    GlxReaderBinding binding(c.x, g.drawable, g.format->config);
    if (!binding.Bound() || ConnectionBroken(c)) return false;
    const FramebufferEntries& gl = Framebuffers();
    const bool fromStore = g.holdsFrame && g.format->common.doubleBuffered && gl.Complete();
    if (fromStore) {
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, g.framebuffer);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        glReadBuffer(GL_BACK);
    }
    const bool ok = egl::ReadCurrentFrame(on, s.height, x, y, bgra, strideBytes);
    if (fromStore) gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    g.swapsSinceCapture = 0;
    return ok;
}

void DropGlxFrameStore(const Connection& c, WindowSurface& s) {
    GlxDrawable& g = *s.glx;
    g.holdsFrame = false;
    if (!g.framebuffer || ConnectionBroken(c)) return;
    std::lock_guard<std::mutex> lock(egl::ReaderLock());
    GlxReaderBinding binding(c.x, g.drawable, g.format->config);
    if (binding.Bound()) {
        Framebuffers().deleteFramebuffers(1, &g.framebuffer);
        glDeleteTextures(1, &g.texture);
    }
    g.framebuffer = g.texture = 0;
    g.storeWidth = g.storeHeight = 0;
}

}  // namespace vcl::backends::x11
