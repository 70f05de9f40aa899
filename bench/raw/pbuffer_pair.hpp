// A raw EGL program's stand-in for a headless window: Mesa's surfaceless platform, two pbuffers of
// the config the control is granted by default (8-8-8-8, depth 24, stencil 8) and a context drawing
// into the back one, presented as the headless backend presents a window (PresentExchange, with
// depth and stencil carried over). Inline and free of the framework's libraries, so that any raw
// headless baseline can draw on it (bench_paint_cycle, bench_window_paths).
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

#include "backends/headless/presentation.hpp"
#include "pbuffer_config.hpp"

namespace rawgl {

class PbufferPair {
public:
    // Check Open() before drawing: it says what is missing otherwise.
    PbufferPair(int w, int h) : w_(w), h_(h), why_(Make()) {}
    ~PbufferPair() {
        if (display_ == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        for (EGLSurface s : {back_, front_})
            if (s != EGL_NO_SURFACE) eglDestroySurface(display_, s);
    }
    PbufferPair(const PbufferPair&) = delete;
    PbufferPair& operator=(const PbufferPair&) = delete;

    // The pair is ready and its context current, or why not.
    bool Open(std::string& why) const {
        why = why_;
        return why_.empty();
    }
    int Width() const { return w_; }
    int Height() const { return h_; }
    // Makes the pair's context current on its back buffer again (after another context was).
    bool Bind() const { return eglMakeCurrent(display_, back_, back_, context_) == EGL_TRUE; }
    // Reads come from the front pbuffer, the frame presented last, until the next Bind.
    bool BindFrontForReading() const { return eglMakeCurrent(display_, back_, front_, context_) == EGL_TRUE; }
    void Present() { vcl::backends::headless::PresentExchange(display_, context_, carry_, back_, front_); }

private:
    // Makes the pair and binds it; what is missing, or nothing.
    std::string Make() {
        display_ = SurfacelessDisplay();
        if (display_ == EGL_NO_DISPLAY) return "no EGL display on Mesa's surfaceless platform";
        eglBindAPI(EGL_OPENGL_API);
        EGLConfig config;
        EGLint n = 0;
        if (!eglChooseConfig(display_, kControlsPbufferConfig, &config, 1, &n) || n < 1) return "no 8-8-8-8 / 24 / 8 pbuffer config";
        const EGLint size[] = {EGL_WIDTH, w_, EGL_HEIGHT, h_, EGL_NONE};
        back_ = eglCreatePbufferSurface(display_, config, size);
        front_ = eglCreatePbufferSurface(display_, config, size);
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, nullptr);
        carry_ = {vcl::backends::headless::AncillaryBuffers(24, 8), w_, h_};
        if (back_ == EGL_NO_SURFACE || front_ == EGL_NO_SURFACE || context_ == EGL_NO_CONTEXT ||
            !eglMakeCurrent(display_, back_, back_, context_))
            return "no pbuffers or context of that config";
        return {};
    }

    // One EGL display for the process, initialised once: as a program that opens it at start-up.
    static EGLDisplay SurfacelessDisplay() {
        static const EGLDisplay display = [] {
            auto get = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
            EGLDisplay d = get ? get(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
            return d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr) ? d : EGL_NO_DISPLAY;
        }();
        return display;
    }

    int w_, h_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface back_ = EGL_NO_SURFACE, front_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    vcl::backends::headless::AncillaryCarry carry_;
    std::string why_;  // made last: Make() sets the members above
};

}  // namespace rawgl
