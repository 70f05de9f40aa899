// bench_window_paths' raw window rows: `window_paths_raw_window glx` draws into a GLX window,
// `... egl` into an EGL window (Mesa's X11 platform), both of the screen's default visual with the
// same kind of config (double-buffered, 8-8-8-8, depth 24, stencil 8), made and mapped by the
// x11 benchmarks' raw windows (x11/raw_windows.hpp) on $DISPLAY. Each turn maps a new window and
// destroys it afterwards.
#include <EGL/egl.h>
#include <GL/glx.h>

#include <cstring>
#include <memory>
#include <string>

#include "backends/x11/display_opening.hpp"
#include "window_paths/frame_work.hpp"
#include "window_paths/turns.hpp"
#include "x11/raw_windows.hpp"

namespace {

// The raw windows present through the binding they make current: whichever API's is current.
void SwapGlx() { glXSwapBuffers(glXGetCurrentDisplay(), glXGetCurrentDrawable()); }
void SwapEgl() { eglSwapBuffers(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW)); }

template <class Window>
class RawWindow : public windowpaths::TurnSurface {
public:
    RawWindow(int w, int h, void (*swap)()) : window_(w, h), swap_(swap), w_(w), h_(h) {
        if (window_.Ok()) window_.Bind();
    }
    ~RawWindow() override {
        if (window_.Ok()) window_.Unbind();
    }
    bool Ok() const { return window_.Ok(); }

    void Clear() override { window_.Frame(); }
    void Scene() override {
        windowpaths::ClearColour();
        windowpaths::DrawSmallScene(w_, h_, frame_++);
        swap_();
    }
    void Capture() override {
        window_.Frame();
        reader_.Read(w_, h_);
    }

private:
    Window window_;
    void (*swap_)();
    int w_, h_, frame_ = 0;
    windowpaths::FrameReader reader_;
};

// The raw windows sit beside the control's place at the screen's left edge (x = w), all of them
// on the screen: the server copies only what shows of a window.
bool ScreenHolds(int w, int h, std::string& why) {
    ::Display* d = vcl::backends::x11::OpenXDisplay().display;
    if (!d) {
        why = "no X display";
        return false;
    }
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    XCloseDisplay(d);
    if (sw >= 2 * w && sh >= h) return true;
    why = "the screen (" + std::to_string(sw) + "x" + std::to_string(sh) + ") is smaller than two windows of " +
          std::to_string(w) + "x" + std::to_string(h) + " side by side";
    return false;
}

template <class Window>
std::unique_ptr<windowpaths::TurnSurface> Open(int w, int h, void (*swap)(), const char* what, std::string& why) {
    if (!ScreenHolds(w, h, why)) return nullptr;
    auto window = std::make_unique<RawWindow<Window>>(w, h, swap);
    if (window->Ok()) return window;
    why = std::string("no ") + what + " window of the default visual with an 8-8-8-8 / 24 / 8 config";
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const bool glx = argc == 2 && std::strcmp(argv[1], "glx") == 0;
    if (!glx && !(argc == 2 && std::strcmp(argv[1], "egl") == 0)) return 2;
    return windowpaths::ServeTurns([glx](int w, int h, std::string& why) {
        return glx ? Open<rawx::GlxWindow>(w, h, SwapGlx, "GLX", why) : Open<rawx::EglWindow>(w, h, SwapEgl, "EGL", why);
    });
}
