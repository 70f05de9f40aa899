// bench_window_paths' FLTK row: an Fl_Gl_Window (FL_RGB8 | FL_ALPHA | FL_DOUBLE | FL_DEPTH |
// FL_STENCIL, a GLX context on X11) whose draw() does the frame, driven as an FLTK program drives
// it: redraw() and Fl::flush() (which makes the context current, calls draw() and swaps the
// buffers), then Fl::check() for the events. FLTK has no call for the swap interval, so the row
// sets it to 0 itself through GLX_MESA_swap_control or GLX_EXT_swap_control, as such a program
// does. Each turn makes a new window asked for at the screen's top left corner and deletes it
// afterwards; FLTK itself moves it to (1, 20), leaving room for a window manager's frame, which
// keeps it whole on the screen all the same.
#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/x.H>
#include <GL/glx.h>

#include <memory>
#include <string>

#include "window_paths/peer_frame.hpp"
#include "window_paths/turns.hpp"

namespace {

using windowpaths::FrameKind;

constexpr int kMode = FL_RGB8 | FL_ALPHA | FL_DOUBLE | FL_DEPTH | FL_STENCIL;

void SwapIntervalZero(Window drawable) {
    using Mesa = int (*)(unsigned);
    using Ext = void (*)(Display*, GLXDrawable, int);
    if (auto mesa = reinterpret_cast<Mesa>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA"))))
        mesa(0);
    else if (auto ext = reinterpret_cast<Ext>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT"))))
        ext(fl_display, drawable, 0);
}

class PaintedWindow : public Fl_Gl_Window {
public:
    PaintedWindow(int w, int h) : Fl_Gl_Window(0, 0, w, h, "bench_window_paths: FLTK") { mode(kMode); }
    FrameKind kind = FrameKind::Clear;
    int draws = 0;

private:
    void draw() override {
        paint_.Paint(kind, pixel_w(), pixel_h());
        ++draws;
    }
    windowpaths::PeerFrame paint_;
};

class FltkRow : public windowpaths::PeerRow {
public:
    FltkRow(int w, int h) : window_(std::make_unique<PaintedWindow>(w, h)) {
        window_->end();
        window_->show();
        // The first paint comes with the window's first exposure.
        for (int waits = 0; window_->draws == 0 && waits < 50; ++waits) Fl::wait(0.1);
        if (window_->draws == 0) return;
        window_->make_current();
        SwapIntervalZero(fl_xid(window_.get()));
        ok_ = true;
    }
    ~FltkRow() override {
        window_->hide();
        window_.reset();
        Fl::check();
    }
    bool Ok() const { return ok_; }


private:
    void Frame(FrameKind kind) override {
        window_->kind = kind;
        window_->redraw();
        Fl::flush();
        Fl::check();
    }

    std::unique_ptr<PaintedWindow> window_;
    bool ok_ = false;
};

}  // namespace

int main() {
    return windowpaths::ServeTurns([](int w, int h, std::string& why) -> std::unique_ptr<windowpaths::TurnSurface> {
        fl_open_display();
        if (!windowpaths::ScreenHolds(Fl::w(), Fl::h(), w, h, why)) return nullptr;
        if (!Fl_Gl_Window::can_do(kMode)) {
            why = "no GLX visual for FL_RGB8 | FL_ALPHA | FL_DOUBLE | FL_DEPTH | FL_STENCIL";
            return nullptr;
        }
        auto row = std::make_unique<FltkRow>(w, h);
        if (row->Ok()) return row;
        why = "the Fl_Gl_Window was never drawn";
        return nullptr;
    });
}
