// bench_window_paths' QOpenGLWindow row (Qt 5, its xcb platform with GLX, the default GL
// integration): a QOpenGLWindow (NoPartialUpdate) whose paintGL() does the frame, driven as a Qt
// program drives it: update(), then the event loop until frameSwapped. The capture is
// grabFramebuffer() called from paintGL(): Qt's own way of reading this window's frame (it reads
// the back buffer, which holds the frame only during paintGL, into a QImage). Each turn makes a
// new window at the screen's top left corner and deletes it afterwards.
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLWindow>

#include "window_paths/peer_qt.hpp"

namespace {

using windowpaths::FrameKind;

class PaintedWindow : public QOpenGLWindow {
public:
    PaintedWindow() : QOpenGLWindow(NoPartialUpdate) {
        setTitle("bench_window_paths: QOpenGLWindow");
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

using QtWindowRow = windowpaths::QtRow<PaintedWindow>;

}  // namespace

int main(int argc, char** argv) {
    windowpaths::QtRowDefaults();
    QGuiApplication app(argc, argv);
    return windowpaths::ServeQtTurns<QtWindowRow>("the QOpenGLWindow never swapped a frame");
}
