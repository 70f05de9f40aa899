// bench_window_paths' QOpenGLWindow row (Qt 5, its xcb platform with GLX, the default GL
// integration): a QOpenGLWindow (NoPartialUpdate) whose paintGL() does the frame, driven as a Qt
// program drives it: update(), then the event loop until frameSwapped. The capture is
// grabFramebuffer() called from paintGL(): Qt's own way of reading this window's frame (it reads
// the back buffer, which holds the frame only during paintGL, into a QImage). Each turn makes a
// new window at the screen's top left corner and deletes it afterwards.
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLWindow>

#include <memory>
#include <string>

#include "window_paths/peer_qt.hpp"
#include "window_paths/turns.hpp"

namespace {

using windowpaths::FrameKind;

class PaintedWindow : public QOpenGLWindow {
public:
    PaintedWindow() : QOpenGLWindow(NoPartialUpdate) {
        QObject::connect(this, &QOpenGLWindow::frameSwapped, [this] { ++swaps; });
    }
    FrameKind kind = FrameKind::Clear;
    int swaps = 0;

private:
    void paintGL() override {
        if (kind == FrameKind::Capture) {
            windowpaths::ClearColour();
            grabbed_ = grabFramebuffer();
        } else {
            paint_.Paint(kind, width(), height());
        }
    }
    windowpaths::PeerFrame paint_;
    QImage grabbed_;
};

class QtWindowRow : public windowpaths::PeerRow {
public:
    QtWindowRow(int w, int h) : window_(std::make_unique<PaintedWindow>()) {
        window_->setTitle("bench_window_paths: QOpenGLWindow");
        window_->setGeometry(0, 0, w, h);
        window_->show();
        ok_ = windowpaths::WaitForFirstSwap(window_->swaps);
    }
    ~QtWindowRow() override {
        window_.reset();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    bool Ok() const { return ok_; }


private:
    void Frame(FrameKind kind) override {
        window_->kind = kind;
        const int target = window_->swaps + 1;
        window_->update();
        windowpaths::WaitForSwap(window_->swaps, target);
    }

    std::unique_ptr<PaintedWindow> window_;
    bool ok_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    windowpaths::QtRowDefaults();
    QGuiApplication app(argc, argv);
    return windowpaths::ServeTurns([](int w, int h, std::string& why) -> std::unique_ptr<windowpaths::TurnSurface> {
        if (!windowpaths::QtScreenHolds(w, h, why)) return nullptr;
        auto row = std::make_unique<QtWindowRow>(w, h);
        if (row->Ok()) return row;
        why = "the QOpenGLWindow never swapped a frame";
        return nullptr;
    });
}
