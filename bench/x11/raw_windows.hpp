// Raw GL windows on the X server of $DISPLAY, for the x11 benchmarks' baselines: a GLX window
// and an EGL window drawn as programs written straight against those APIs draw them, and the
// thread's GL binding put aside and restored around them. Kept apart from the component's
// headers, which Xlib's macros would rewrite.
#pragma once

#include <memory>
#include <vector>

namespace rawx {

bool DisplayOpens();

// Whatever GL binding the thread has (the control's, through EGL or GLX), put aside while a raw
// window draws and then restored: glvnd lets one API's context be current at a time.
class SavedBinding {
public:
    SavedBinding();
    ~SavedBinding();
    void Save();
    void Restore();
private:
    struct State;
    std::unique_ptr<State> state_;
};

class GlxWindow {
public:
    GlxWindow(int w, int h);
    ~GlxWindow();
    bool Ok() const;
    void Bind();
    void Unbind();
    void Frame();           // glClear + glXSwapBuffers
    void FrameAndRead();    // ... and glReadPixels of the back buffer into a buffer of its own
private:
    struct State;
    std::unique_ptr<State> state_;
};

class EglWindow {
public:
    EglWindow(int w, int h);
    ~EglWindow();
    bool Ok() const;
    void Bind();
    void Unbind();
    void Frame();  // glClear + eglSwapBuffers
private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace rawx
