// What the two Qt 5 rows of bench_window_paths share: the surface format of every row (RGB 8-8-8,
// depth 24, stencil 8, double-buffered, swap interval 0), the screen check, the frame loop of a
// Qt program (update() and the event loop until the frame is swapped) and the row's surface. No alpha is asked for, as
// an opaque Qt window asks none: with it, Qt's xcb platform picks a visual of depth 32 (other
// rows' windows are of the screen's default visual, depth 24), whose presents cost Xvfb about
// twice as much at 1920 x 1080.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSurfaceFormat>
#include <QThread>

#include <memory>
#include <string>

#include "window_paths/peer_frame.hpp"
#include "window_paths/turns.hpp"

namespace windowpaths {

// Before the application object: every context and window of the row takes it. Qt waits 5 ms by
// default between update() and the paint it schedules (QT_QPA_UPDATE_IDLE_TIME), which would cap
// the row at 200 frames a second and time the timer; 0 lets the paint come at the event loop's
// next turn, the fastest Qt offers.
inline void QtRowDefaults() {
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
}

inline bool QtScreenHolds(int w, int h, std::string& why) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        why = "Qt finds no screen";
        return false;
    }
    return ScreenHolds(screen->geometry().width(), screen->geometry().height(), w, h, why);
}

// A frame of a Qt program: the event loop's turns, each waiting for an event, until `swaps`
// (counted by frameSwapped) has reached `target`.
inline void WaitForSwap(const int& swaps, int target) {
    while (swaps < target) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The first frame comes with the window's exposure, which may never come: the event loop is
// polled for a few seconds at most.
inline bool WaitForFirstSwap(const int& swaps) {
    const QDeadlineTimer deadline(5000);
    while (swaps < 1 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
    return swaps >= 1;
}

// A Qt row's surface for one turn: Painted (a QOpenGLWindow or a QOpenGLWidget whose paintGL()
// does the frame its `kind` names and that counts its frameSwapped in `swaps`) shown at the
// screen's top left corner, each frame one update() and the event loop until it is swapped.
template <class Painted>
class QtRow : public PeerRow {
public:
    QtRow(int w, int h) : painted_(std::make_unique<Painted>()) {
        painted_->setGeometry(0, 0, w, h);
        painted_->show();
        ok_ = WaitForFirstSwap(painted_->swaps);
    }
    ~QtRow() override {
        painted_.reset();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    bool Ok() const { return ok_; }

protected:
    Painted& painted() { return *painted_; }

private:
    void Frame(FrameKind kind) override {
        painted_->kind = kind;
        const int target = painted_->swaps + 1;
        painted_->update();
        WaitForSwap(painted_->swaps, target);
    }

    std::unique_ptr<Painted> painted_;
    bool ok_ = false;
};

// A Qt row's main, after its application object: turns of Row until the parent is done.
template <class Row>
int ServeQtTurns(const char* neverSwapped) {
    return ServeTurns([neverSwapped](int w, int h, std::string& why) -> std::unique_ptr<TurnSurface> {
        if (!QtScreenHolds(w, h, why)) return nullptr;
        auto row = std::make_unique<Row>(w, h);
        if (row->Ok()) return row;
        why = neverSwapped;
        return nullptr;
    });
}

}  // namespace windowpaths
