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

#include "window_paths/peer_qt.hpp"

namespace {

using windowpaths::FrameKind;

class PaintedWidget : public QOpenGLWidget {
public:
    PaintedWidget() {
        setWindowTitle("bench_window_paths: QOpenGLWidget");
        QObject::connect(this, &QOpenGLWidget::frameSwapped, [this] { ++swaps; });
    }
    FrameKind kind = FrameKind::Clear;
    int swaps = 0;

private:
    void paintGL() override { paint_.Paint(kind, width(), height()); }
    windowpaths::PeerFrame paint_;
};

// Its capture is grabFramebuffer(), no frame of the loop.
class QtWidgetRow : public windowpaths::QtRow<PaintedWidget> {
public:
    using QtRow::QtRow;
    void Capture() override {
        painted().kind = FrameKind::Clear;  // the capture's paint is a clear, as the other rows' is
        grabbed_ = painted().grabFramebuffer();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

private:
    QImage grabbed_;
};

}  // namespace

int main(int argc, char** argv) {
    windowpaths::QtRowDefaults();
    QApplication app(argc, argv);
    return windowpaths::ServeQtTurns<QtWidgetRow>("the QOpenGLWidget never swapped a frame");
}
