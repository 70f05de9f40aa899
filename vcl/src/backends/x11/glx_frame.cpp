#include "backends/x11/glx_frame.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "backends/egl/reader_binding.hpp"
#include "backends/egl/surface_pixels.hpp"
#include "backends/x11/glx_reader.hpp"
#include "util/opaque_pixels.hpp"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace vcl::backends::x11 {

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
    if (!binding.Bound() || ConnectionBroken(c)) {
        g.holdsFrame = false;
        return false;
    }
    const int w = std::max(s.width, 1), h = std::max(s.height, 1);
    g.kept.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    g.storeWidth = w;
    g.storeHeight = h;
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, g.kept.data());
    g.holdsFrame = glGetError() == GL_NO_ERROR;
    return g.holdsFrame;
}

bool ReadGlxFrame(const Connection& c, WindowSurface& s, const PixelSpan& on, int x, int y, std::uint32_t* bgra,
                  int strideBytes) {
    if (ConnectionBroken(c)) return Unavailable();
    GlxDrawable& g = *s.glx;
    std::lock_guard<std::mutex> lock(egl::ReaderLock());
    g.swapsSinceCapture = 0;
    if (g.holdsFrame && g.format->common.doubleBuffered && on.x1 <= g.storeWidth && on.y1 <= g.storeHeight) {
        // The kept rows are GL's, bottom row first.
        const std::size_t cw = static_cast<std::size_t>(on.x1 - on.x0);
        for (int row = on.y0; row < on.y1; ++row) {
            const std::uint32_t* src =
                g.kept.data() + static_cast<std::size_t>(g.storeHeight - 1 - row) * static_cast<std::size_t>(g.storeWidth) +
                on.x0;
            util::CopyOpaquePixels(src, PixelRow(bgra, strideBytes, row - y) + (on.x0 - x), cw);
        }
        return true;
    }
    GlxReaderBinding binding(c.x, g.drawable, g.format->config);
    if (!binding.Bound() || ConnectionBroken(c)) return false;
    glReadBuffer(GL_BACK);
    return egl::ReadCurrentFrame(on, s.height, x, y, bgra, strideBytes);
}

void DropGlxFrameStore(const Connection& /*c*/, WindowSurface& s) {
    GlxDrawable& g = *s.glx;
    std::lock_guard<std::mutex> lock(egl::ReaderLock());
    g.holdsFrame = false;
    std::vector<std::uint32_t>().swap(g.kept);
    g.storeWidth = g.storeHeight = 0;
}

}  // namespace vcl::backends::x11
