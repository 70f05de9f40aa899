#include "backends/x11/glx_frame.hpp"

#include <GL/gl.h>

#include <cstring>
#include <mutex>

#include "backends/egl/reader_binding.hpp"
#include "backends/egl/surface_pixels.hpp"
#include "backends/x11/glx_reader.hpp"

namespace vcl::backends::x11 {
namespace {

// Row y (from the top) of the store, which keeps GL's order: bottom row first.
std::uint32_t* StoreRow(const GlxDrawable& g, int y) {
    return reinterpret_cast<std::uint32_t*>(g.frame->data()) +
           static_cast<std::size_t>(g.frameHeight - 1 - y) * static_cast<std::size_t>(g.frameWidth);
}

bool StoreHoldsFrameOf(const GlxDrawable& g, const WindowSurface& s) {
    return g.holdsFrame && g.format->common.doubleBuffered && g.frameWidth == s.width && g.frameHeight == s.height;
}

}  // namespace

bool KeepGlxFrame(const Connection& c, WindowSurface& s) {
    GlxDrawable& g = *s.glx;
    std::lock_guard<std::mutex> lock(egl::ReaderLock());
    g.holdsFrame = false;
    if (g.swapsSinceCapture >= kKeepFramesAfterCapture) return true;
    ++g.swapsSinceCapture;
    GlxReaderBinding binding(c.x, g.drawable, g.format->config);
    // Binding asked the server for the window's size: if it went meanwhile, Mesa has a size the
    // failed request left, and the buffer must not be touched.
    if (!binding.Bound() || ConnectionBroken(c)) return false;
    const int w = s.width > 0 ? s.width : 1, h = s.height > 0 ? s.height : 1;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    // A block a capture still shares keeps that frame; this one goes into a block of its own.
    if (!g.frame || g.frame.use_count() > 1 || g.frame->size() != bytes) {
        g.frame.reset();  // its block goes back first, for the new one to take
        g.frame = std::make_shared<util::PixelMemory>(bytes);
    }
    g.frameWidth = w;
    g.frameHeight = h;
    glReadBuffer(GL_BACK);
    // Rows going up in memory from the top row: GL's own order, read without turning.
    g.holdsFrame = egl::ReadCurrentFrame({0, 0, w, h}, h, 0, 0, StoreRow(g, 0), -w * 4);
    return g.holdsFrame;
}

bool ReadGlxFrame(const Connection& c, WindowSurface& s, const PixelSpan& on, int x, int y, std::uint32_t* bgra,
                  int strideBytes) {
    if (ConnectionBroken(c)) return Unavailable();
    GlxDrawable& g = *s.glx;
    std::lock_guard<std::mutex> lock(egl::ReaderLock());
    g.swapsSinceCapture = 0;
    if (StoreHoldsFrameOf(g, s)) {
        // The store's pixels have their fourth byte zero already.
        const std::size_t rowBytes = static_cast<std::size_t>(on.x1 - on.x0) * 4;
        for (int row = on.y0; row < on.y1; ++row)
            std::memcpy(PixelRow(bgra, strideBytes, row - y) + (on.x0 - x), StoreRow(g, row) + on.x0, rowBytes);
        return true;
    }
    GlxReaderBinding binding(c.x, g.drawable, g.format->config);
    if (!binding.Bound() || ConnectionBroken(c)) return false;
    glReadBuffer(GL_BACK);
    return egl::ReadCurrentFrame(on, s.height, x, y, bgra, strideBytes);
}

std::shared_ptr<const util::PixelMemory> ShareGlxFrame(WindowSurface& s, int width, int height) {
    GlxDrawable& g = *s.glx;
    std::lock_guard<std::mutex> lock(egl::ReaderLock());
    if (!StoreHoldsFrameOf(g, s) || width != s.width || height != s.height) return nullptr;
    g.swapsSinceCapture = 0;
    return g.frame;
}

void DropGlxFrameStore(WindowSurface& s) {
    GlxDrawable& g = *s.glx;
    std::lock_guard<std::mutex> lock(egl::ReaderLock());
    g.holdsFrame = false;
    g.frame.reset();
    g.frameWidth = g.frameHeight = 0;
}

}  // namespace vcl::backends::x11
