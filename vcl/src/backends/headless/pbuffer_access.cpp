#include "backends/headless/pbuffer_access.hpp"

#include <EGL/eglext.h>
#include <GL/gl.h>

#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/headless/egl_display.hpp"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace vcl::backends::headless {
namespace {

std::mutex g_accessLock;
// One context without a config serves every pbuffer when the driver offers that
// (EGL_KHR_no_config_context); otherwise one context per config.
EGLContext g_anyConfigReader = EGL_NO_CONTEXT;
bool g_triedAnyConfig = false;
std::vector<std::pair<EGLConfig, EGLContext>> g_readers;

EGLContext ReaderFor(EGLDisplay d, EGLConfig config) {
    if (!g_triedAnyConfig) {
        g_triedAnyConfig = true;
        const char* ext = eglQueryString(d, EGL_EXTENSIONS);
        if (ext && std::string_view(ext).find("EGL_KHR_no_config_context") != std::string_view::npos)
            g_anyConfigReader = CreateCompatibilityContext(d, EGL_NO_CONFIG_KHR);
    }
    if (g_anyConfigReader != EGL_NO_CONTEXT) return g_anyConfigReader;
    for (auto& r : g_readers)
        if (r.first == config) return r.second;
    EGLContext c = CreateCompatibilityContext(d, config);
    if (c != EGL_NO_CONTEXT) g_readers.emplace_back(config, c);
    return c;
}

// Binds the reader to surface for the lifetime of the object and puts the caller's binding back.
class ReaderBinding {
public:
    ReaderBinding(EGLDisplay d, EGLSurface surface, EGLConfig config) : display_(d) {
        savedContext_ = eglGetCurrentContext();
        savedDraw_ = eglGetCurrentSurface(EGL_DRAW);
        savedRead_ = eglGetCurrentSurface(EGL_READ);
        if (savedContext_ != EGL_NO_CONTEXT) glFlush();
        EGLContext reader = ReaderFor(d, config);
        bound_ = reader != EGL_NO_CONTEXT && eglMakeCurrent(d, surface, surface, reader);
    }
    ~ReaderBinding() {
        if (savedContext_ != EGL_NO_CONTEXT)
            eglMakeCurrent(display_, savedDraw_, savedRead_, savedContext_);
        else
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    ReaderBinding(const ReaderBinding&) = delete;
    ReaderBinding& operator=(const ReaderBinding&) = delete;
    bool Bound() const { return bound_; }

private:
    EGLDisplay display_;
    EGLContext savedContext_;
    EGLSurface savedDraw_, savedRead_;
    bool bound_ = false;
};

}  // namespace

EGLContext CreateCompatibilityContext(EGLDisplay display, EGLConfig config) {
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext c = eglCreateContext(display, config, EGL_NO_CONTEXT, compatibility);
    // Without the attribute EGL's desktop OpenGL context is a compatibility one as well.
    if (c == EGL_NO_CONTEXT) c = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    return c;
}

bool ReadPbuffer(EGLSurface surface, EGLConfig config, int x, int glY, int w, int h,
                 std::uint32_t* dst) {
    EGLDisplay d = Display();
    if (d == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    std::lock_guard<std::mutex> g(g_accessLock);
    ReaderBinding binding(d, surface, config);
    if (!binding.Bound()) return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, glY, w, h, GL_BGRA, GL_UNSIGNED_BYTE, dst);
    return glGetError() == GL_NO_ERROR;
}

bool ClearPbuffer(EGLSurface surface, EGLConfig config) {
    EGLDisplay d = Display();
    if (d == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    std::lock_guard<std::mutex> g(g_accessLock);
    ReaderBinding binding(d, surface, config);
    if (!binding.Bound()) return false;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    return true;
}

}  // namespace vcl::backends::headless
