// Whether a double-buffered x11 window's next presentation keeps its frame apart for captures.
//
// Mesa's software rasteriser leaves a window's back buffer as it was after a swap (GLX always, EGL
// with a preserved surface), so right after a swap the back buffer is the presented frame and a
// capture can read it there. Only drawing after the swap, before anything is presented again,
// makes the two differ. Keeping a copy of every frame closes that gap but costs a copy of the
// whole frame at each swap, which doubles the cost of a clear + present at 1080p. So a window keeps
// its frames while captures are coming: for kKeepFramesAfterCapture presentations after each
// capture (a series of captures, such as a recording or a stream, gets every frame as presented),
// and not before its first capture or after a pause in them. The control's own captures paint and
// present first and read straight after, so they are the presented frame either way.
//
// One per window; its owner serialises the calls (the backend's reader lock).
#pragma once

namespace vcl::backends::x11 {

constexpr int kKeepFramesAfterCapture = 120;

class FrameKeeping {
public:
    // At a presentation: whether this one keeps its frame.
    bool KeepThisFrame() {
        if (presentationsToKeep_ == 0) return false;
        --presentationsToKeep_;
        return true;
    }
    // A capture read the window.
    void Captured() { presentationsToKeep_ = kKeepFramesAfterCapture; }

private:
    int presentationsToKeep_ = 0;
};

}  // namespace vcl::backends::x11
