// bench_window_paths' raw headless row: a program written straight against EGL on Mesa's
// surfaceless platform, drawing into a pbuffer of the config the control is granted by default
// (8-8-8-8, depth 24, stencil 8) and presenting it as the headless backend presents a window:
// into a second pbuffer, with depth and stencil carried over (backends/headless/presentation.hpp,
// inline: this program links no part of the framework).
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <memory>
#include <string>

#include "backends/headless/presentation.hpp"
#include "window_paths/frame_work.hpp"
#include "window_paths/turns.hpp"

namespace {

namespace headless = vcl::backends::headless;

EGLDisplay SurfacelessDisplay() {
    static const EGLDisplay display = [] {
        auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay d = getDisplay ? getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
        if (d != EGL_NO_DISPLAY && !eglInitialize(d, nullptr, nullptr)) d = EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

class PbufferPair : public windowpaths::TurnSurface {
public:
    PbufferPair(EGLDisplay display, EGLConfig config, int w, int h) : display_(display), w_(w), h_(h) {
        const EGLint size[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
        back_ = eglCreatePbufferSurface(display, config, size);
        front_ = eglCreatePbufferSurface(display, config, size);
        context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
        carry_ = {eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr), headless::AncillaryBuffers(24, 8), w, h};
    }
    ~PbufferPair() override {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        for (EGLContext c : {context_, carry_.carrier})
            if (c != EGL_NO_CONTEXT) eglDestroyContext(display_, c);
        for (EGLSurface s : {back_, front_})
            if (s != EGL_NO_SURFACE) eglDestroySurface(display_, s);
    }
    bool Bind() {
        return back_ != EGL_NO_SURFACE && front_ != EGL_NO_SURFACE && context_ != EGL_NO_CONTEXT &&
               carry_.carrier != EGL_NO_CONTEXT && eglMakeCurrent(display_, back_, back_, context_);
    }

    void Clear() override {
        windowpaths::ClearColour();
        Present();
    }
    void Scene() override {
        windowpaths::ClearColour();
        windowpaths::DrawSmallScene(w_, h_, frame_++);
        Present();
    }
    void Capture() override {
        Clear();
        reader_.Read(w_, h_);
    }

private:
    void Present() { headless::PresentExchange(display_, context_, carry_, back_, front_); }

    EGLDisplay display_;
    int w_, h_, frame_ = 0;
    EGLSurface back_ = EGL_NO_SURFACE, front_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    headless::AncillaryCarry carry_;
    windowpaths::FrameReader reader_;
};

std::unique_ptr<windowpaths::TurnSurface> OpenPbuffers(int w, int h, std::string& why) {
    const EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        why = "no EGL display on Mesa's surfaceless platform";
        return nullptr;
    }
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attrs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                            EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config;
    EGLint n = 0;
    if (!eglChooseConfig(display, attrs, &config, 1, &n) || n < 1) {
        why = "no 8-8-8-8 / 24 / 8 pbuffer config";
        return nullptr;
    }
    auto pair = std::make_unique<PbufferPair>(display, config, w, h);
    if (!pair->Bind()) {
        why = "no pbuffers or context of that config";
        return nullptr;
    }
    return pair;
}

}  // namespace

int main() { return windowpaths::ServeTurns(OpenPbuffers); }
