#include "backends/egl/surface_pixels.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "backends/egl/egl_error.hpp"
#include "util/opaque_pixels.hpp"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_PACK_INVERT_MESA
#define GL_PACK_INVERT_MESA 0x8758
#endif

namespace vcl::backends::egl {
namespace {

// What a band of rows read at once may take: well inside a core's second-level cache.
constexpr int kBandBytes = 128 * 1024;

// Reads w x h pixels at (x, glY) in GL's bottom-up coordinates straight into the caller's rows,
// rowPixels apart, with the fourth byte of every pixel zero; topDown puts the top row first (GL's
// own order is bottom row first). False, with nothing read, when the driver cannot turn the rows
// over while it reads (GL_MESA_pack_invert).
bool ReadRowsInto(int x, int glY, int w, int h, std::uint32_t* dst, int rowPixels, bool topDown) {
    // Whether the reader's driver can pack rows top-down, asked once.
    static const bool canInvert = [] {
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return ext && std::string_view(ext).find("GL_MESA_pack_invert") != std::string_view::npos;
    }();
    if (topDown && !canInvert) return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowPixels);
    if (topDown) glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    // The rows are read a band at a time, and each band's fourth bytes are cleared while the band
    // is still in the cache: a second pass over the whole picture afterwards would fetch it all
    // from memory again. (Pixel-transfer scales that zero alpha inside the driver take it off its
    // fast path, which is slower still.)
    const int bandRows = std::max(1, kBandBytes / (w * 4));
    bool ok = true;
    for (int done = 0; done < h && ok; done += bandRows) {
        const int rows = std::min(bandRows, h - done);
        // The band's first row in memory: with the rows turned over, the band that starts `done`
        // rows above the bottom ends that many rows before the last one.
        std::uint32_t* band = dst + static_cast<std::ptrdiff_t>(topDown ? h - done - rows : done) * rowPixels;
        glReadPixels(x, glY + done, w, rows, GL_BGRA, GL_UNSIGNED_BYTE, band);
        ok = glGetError() == GL_NO_ERROR;
        if (ok && rowPixels == w) {
            util::ClearFourthBytes(band, static_cast<std::size_t>(w) * static_cast<std::size_t>(rows));
        } else {
            for (int r = 0; r < rows && ok; ++r)
                util::ClearFourthBytes(band + static_cast<std::ptrdiff_t>(r) * rowPixels, static_cast<std::size_t>(w));
        }
    }
    if (topDown) glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return ok;
}

}  // namespace

bool ReadCurrentFrame(const PixelSpan& on, int surfaceHeight, int x, int y, std::uint32_t* bgra, int strideBytes) {
    const int cw = on.x1 - on.x0, ch = on.y1 - on.y0, glY = surfaceHeight - on.y1;
    // Straight into the caller's rows: rows that go down in memory (a bottom-up destination) are
    // GL's own order, rows that go up need the driver to turn them as it reads. Otherwise through
    // a bottom-up copy. Either way the fourth byte ends up 0.
    std::uint32_t* first = PixelRow(bgra, strideBytes, on.y0 - y) + (on.x0 - x);
    std::uint32_t* last = PixelRow(bgra, strideBytes, on.y1 - 1 - y) + (on.x0 - x);
    const bool downwards = strideBytes < 0;
    if (ReadRowsInto(on.x0, glY, cw, ch, downwards ? last : first, std::abs(strideBytes) / 4, !downwards)) return true;
    std::vector<std::uint32_t> bottomUp(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(on.x0, glY, cw, ch, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) return FailedGL("glReadPixels", error);
    for (int row = 0; row < ch; ++row) {
        const std::size_t width = static_cast<std::size_t>(cw);
        const std::uint32_t* src = bottomUp.data() + static_cast<std::size_t>(ch - 1 - row) * width;
        util::CopyOpaquePixels(src, PixelRow(bgra, strideBytes, on.y0 - y + row) + (on.x0 - x), width);
    }
    return true;
}

}  // namespace vcl::backends::egl
