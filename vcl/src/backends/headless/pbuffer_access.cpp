#include "backends/headless/pbuffer_access.hpp"

#include <EGL/eglext.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/egl/reader_binding.hpp"
#include "backends/headless/egl_display.hpp"
#include "backends/headless/presentation.hpp"
#include "util/opaque_pixels.hpp"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_PACK_INVERT_MESA
#define GL_PACK_INVERT_MESA 0x8758
#endif

namespace vcl::backends::headless {
namespace {

// What a band of rows read at once may take: well inside a core's second-level cache.
constexpr int kBandBytes = 128 * 1024;

std::mutex g_accessLock;

}  // namespace

bool ReadPbuffer(EGLSurface surface, EGLConfig config, int x, int glY, int w, int h,
                 std::uint32_t* dst) {
    EGLDisplay d = Display();
    if (d == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    std::lock_guard<std::mutex> g(g_accessLock);
    egl::ReaderBinding binding(d, surface, config);
    if (!binding.Bound()) return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, glY, w, h, GL_BGRA, GL_UNSIGNED_BYTE, dst);
    return glGetError() == GL_NO_ERROR;
}

bool ReadPbufferInto(EGLSurface surface, EGLConfig config, int x, int glY, int w, int h,
                     std::uint32_t* dst, int rowPixels, bool topDown) {
    EGLDisplay d = Display();
    if (d == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE || rowPixels < w) return false;
    std::lock_guard<std::mutex> g(g_accessLock);
    egl::ReaderBinding binding(d, surface, config);
    if (!binding.Bound()) return false;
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
        for (int r = 0; r < rows && ok; ++r) {
            std::uint32_t* row = band + static_cast<std::ptrdiff_t>(r) * rowPixels;
            util::CopyOpaquePixels(row, row, static_cast<std::size_t>(w));
        }
    }
    if (topDown) glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return ok;
}

bool CopyAncillary(EGLSurface from, EGLSurface to, EGLConfig config, unsigned buffers, int w, int h) {
    EGLDisplay d = Display();
    PFNGLBLITFRAMEBUFFERPROC blit = BlitFramebufferEntry();
    if (d == EGL_NO_DISPLAY || from == EGL_NO_SURFACE || to == EGL_NO_SURFACE || !blit) return false;
    std::lock_guard<std::mutex> g(g_accessLock);
    egl::ReaderBinding binding(d, to, from, config);
    if (!binding.Bound()) return false;
    blit(0, 0, std::max(w, 1), std::max(h, 1), 0, 0, std::max(w, 1), std::max(h, 1), buffers, GL_NEAREST);
    return glGetError() == GL_NO_ERROR;
}

bool ClearPbuffer(EGLSurface surface, EGLConfig config) {
    EGLDisplay d = Display();
    if (d == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    std::lock_guard<std::mutex> g(g_accessLock);
    egl::ReaderBinding binding(d, surface, config);
    if (!binding.Bound()) return false;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    return true;
}

}  // namespace vcl::backends::headless
