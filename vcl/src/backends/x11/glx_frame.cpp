#include "backends/x11/glx_frame.hpp"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "backends/egl/reader_binding.hpp"
#include "backends/egl/surface_pixels.hpp"
#include "backends/x11/glx_reader.hpp"
#include "util/opaque_pixels.hpp"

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

// What a band of rows read at once may take: well inside a core's second-level cache.
constexpr int kBandBytes = 128 * 1024;

int ValueOf(GLenum name) {
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

// Whether the calling thread's current context (the program's, bound to the window) can read its
// back buffer with its own state put aside and restored, leaving no trace: it reads from the window
// and into memory (no framebuffer object or pixel buffer bound for reading), it is not compiling a
// display list (which would take the calls in instead of running them) and both attribute stacks
// have room. A context of OpenGL 3.0 or later answers these queries without an error.
bool OwnContextCanRead() {
    static const bool knowsBindings = [] {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return version && std::atoi(version) >= 3;
    }();
    return knowsBindings && ValueOf(GL_READ_FRAMEBUFFER_BINDING) == 0 && ValueOf(GL_PIXEL_PACK_BUFFER_BINDING) == 0 &&
           ValueOf(GL_LIST_INDEX) == 0 && ValueOf(GL_ATTRIB_STACK_DEPTH) < ValueOf(GL_MAX_ATTRIB_STACK_DEPTH) &&
           ValueOf(GL_CLIENT_ATTRIB_STACK_DEPTH) < ValueOf(GL_MAX_CLIENT_ATTRIB_STACK_DEPTH);
}

// Reads the back buffer, w x h, into the store with the program's own context: its pixel transfer
// and pack state saved on its attribute stacks, set as a new context has them, and restored. No
// error is asked for (that would take the program's own pending error): these reads have none.
void ReadWithOwnContext(GlxDrawable& g, int w, int h) {
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glReadBuffer(GL_BACK);
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    for (GLenum scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE}) glPixelTransferf(scale, 1.0f);
    for (GLenum bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS}) glPixelTransferf(bias, 0.0f);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // A band at a time, its fourth bytes cleared while it is still in the cache.
    const int bandRows = std::max(1, kBandBytes / (w * 4));
    std::uint32_t* bottom = StoreRow(g, h - 1);
    for (int done = 0; done < h; done += bandRows) {
        const int rows = std::min(bandRows, h - done);
        std::uint32_t* band = bottom + static_cast<std::size_t>(done) * static_cast<std::size_t>(w);
        glReadPixels(0, done, w, rows, GL_BGRA, GL_UNSIGNED_BYTE, band);
        util::ClearFourthBytes(band, static_cast<std::size_t>(w) * static_cast<std::size_t>(rows));
    }
    glPopClientAttrib();
    glPopAttrib();
}

// Makes the store a block of the window's size that no capture shares (a shared block keeps
// the frame it holds; the next goes into one of its own).
void PrepareStore(GlxDrawable& g, const WindowSurface& s) {
    const int w = s.width > 0 ? s.width : 1, h = s.height > 0 ? s.height : 1;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (!g.frame || g.frame.use_count() > 1 || g.frame->size() != bytes) {
        g.frame.reset();  // its block goes back first, for the new one to take
        g.frame = std::make_shared<util::PixelMemory>(bytes);
    }
    g.frameWidth = w;
    g.frameHeight = h;
}

// The program's own context, when it is the one bound to the window, reads the back buffer into
// the store without a switch of contexts (each of which asks the server for the window's size: a
// round trip). False when it cannot, and the store then holds nothing.
bool ReadIntoStoreHere(GlxDrawable& g, const WindowSurface& s) {
    if (!OwnContextCanRead()) return false;
    PrepareStore(g, s);
    ReadWithOwnContext(g, g.frameWidth, g.frameHeight);
    g.holdsFrame = true;
    return true;
}

}  // namespace

bool KeepGlxFrame(const Connection& c, WindowSurface& s, bool boundHere) {
    GlxDrawable& g = *s.glx;
    std::lock_guard<std::mutex> lock(egl::ReaderLock());
    g.holdsFrame = false;
    if (!g.keeping.KeepThisFrame()) return true;
    if (boundHere && ReadIntoStoreHere(g, s)) return true;
    PrepareStore(g, s);
    GlxReaderBinding binding(c.x, g.drawable, g.format->config);
    // Binding asked the server for the window's size: if it went meanwhile, Mesa has a size the
    // failed request left, and the buffer must not be touched.
    if (!binding.Bound() || ConnectionBroken(c)) return false;
    glReadBuffer(GL_BACK);
    // Rows going up in memory from the top row: GL's own order, read without turning.
    g.holdsFrame = egl::ReadCurrentFrame({0, 0, g.frameWidth, g.frameHeight}, g.frameHeight, 0, 0, StoreRow(g, 0),
                                         -g.frameWidth * 4);
    return g.holdsFrame;
}

bool ReadGlxFrame(const Connection& c, WindowSurface& s, const PixelSpan& on, int x, int y, std::uint32_t* bgra,
                  int strideBytes) {
    if (ConnectionBroken(c)) return Unavailable();
    GlxDrawable& g = *s.glx;
    std::lock_guard<std::mutex> lock(egl::ReaderLock());
    g.keeping.Captured();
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

std::shared_ptr<const util::PixelMemory> ShareGlxFrame(const Connection& c, WindowSurface& s, bool boundHere,
                                                       int width, int height) {
    GlxDrawable& g = *s.glx;
    std::lock_guard<std::mutex> lock(egl::ReaderLock());
    if (width != s.width || height != s.height || !g.format->common.doubleBuffered) return nullptr;
    g.keeping.Captured();
    if (StoreHoldsFrameOf(g, s)) return g.frame;
    // Nothing kept (the window was not being captured): its back buffer is the frame it presented
    // last, read now with the program's context when that is bound here, else left for ReadPixels.
    if (!boundHere || ConnectionBroken(c) || !ReadIntoStoreHere(g, s)) return nullptr;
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
