// bench_window_paths' QOpenGLWidget row (Qt 5, its xcb platform with GLX, the default GL
// integration): a top-level QOpenGLWidget whose paintGL() does the frame into the widget's
// framebuffer object, which the widget's window then composes and swaps; driven as a Qt program
// drives it: update(), then the event loop until frameSwapped. The capture is grabFramebuffer():
// Qt's own way of reading a QOpenGLWidget's frame (it paints the widget afresh and reads its
// framebuffer object into a QImage). Each turn makes a new widget at the screen's top left corner
// and deletes it afterwards.
#include <QApplication>
#include <QImage>
#include <QOpenGLWidget>

#include <memory>
#include <string>

#include "window_paths/peer_qt.hpp"
#include "window_paths/turns.hpp"

namespace {

using windowpaths::FrameKind;

class PaintedWidget : public QOpenGLWidget {
public:
    PaintedWidget() {
        QObject::connect(this, &QOpenGLWidget::frameSwapped, [this] { ++swaps; });
    }
    FrameKind kind = FrameKind::Clear;
    int swaps = 0;

private:
    void paintGL() override { paint_.Paint(kind, width(), height()); }
    windowpaths::PeerFrame paint_;
};

class QtWidgetRow : public windowpaths::PeerRow {
public:
    QtWidgetRow(int w, int h) : widget_(std::make_unique<PaintedWidget>()) {
        widget_->setWindowTitle("bench_window_paths: QOpenGLWidget");
        widget_->setGeometry(0, 0, w, h);
        widget_->show();
        ok_ = windowpaths::WaitForFirstSwap(widget_->swaps);
    }
    ~QtWidgetRow() override {
        widget_.reset();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    bool Ok() const { return ok_; }

    void Capture() override {
        widget_->kind = FrameKind::Clear;  // the capture's paint is a clear, as the other rows' is
        grabbed_ = widget_->grabFramebuffer();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

private:
    void Frame(FrameKind kind) override {
        widget_->kind = kind;
        const int target = widget_->swaps + 1;
        widget_->update();
        windowpaths::WaitForSwap(widget_->swaps, target);
    }

    std::unique_ptr<PaintedWidget> widget_;
    QImage grabbed_;
    bool ok_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    windowpaths::QtRowDefaults();
    QApplication app(argc, argv);
    return windowpaths::ServeTurns([](int w, int h, std::string& why) -> std::unique_ptr<windowpaths::TurnSurface> {
        if (!windowpaths::QtScreenHolds(w, h, why)) return nullptr;
        auto row = std::make_unique<QtWidgetRow>(w, h);
        if (row->Ok()) return row;
        why = "the QOpenGLWidget never swapped a frame";
        return nullptr;
    });
}
