// What the peer toolkits' rows of bench_window_paths share: the frame one paint does, by kind, and
// the check that the screen holds the window. A peer row's window sits where the control's form
// sits (the screen's top left corner), alone on the screen during its turn.
#pragma once

#include <string>

#include "window_paths/frame_work.hpp"
#include "window_paths/turns.hpp"

namespace windowpaths {

enum class FrameKind { Clear, Scene, Capture };

// One paint of a peer row, before the toolkit presents it: the clear, the small scene, or (for a
// capture) the clear read back from the back buffer, as a program of that toolkit saving its own
// picture reads it right after painting.
class PeerFrame {
public:
    void Paint(FrameKind kind, int w, int h) {
        ClearColour();
        if (kind == FrameKind::Scene) DrawSmallScene(w, h, frame_++);
        if (kind == FrameKind::Capture) reader_.Read(w, h);
    }

private:
    int frame_ = 0;
    FrameReader reader_;
};

// A peer row's surface: each kind of frame is one Frame(kind) of the toolkit's own loop (a row
// whose capture is no frame of that loop overrides Capture).
class PeerRow : public TurnSurface {
public:
    void Clear() override { Frame(FrameKind::Clear); }
    void Scene() override { Frame(FrameKind::Scene); }
    void Capture() override { Frame(FrameKind::Capture); }

protected:
    virtual void Frame(FrameKind kind) = 0;
};

// The server copies only what shows of a window: one partly off the screen would present for less.
inline bool ScreenHolds(int screenW, int screenH, int w, int h, std::string& why) {
    if (screenW >= w && screenH >= h) return true;
    why = "the screen (" + std::to_string(screenW) + "x" + std::to_string(screenH) + ") cannot hold a window of " +
          std::to_string(w) + "x" + std::to_string(h);
    return false;
}

}  // namespace windowpaths
