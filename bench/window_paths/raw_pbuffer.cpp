// bench_window_paths' raw headless row: a program written straight against EGL, drawing into a
// pbuffer and presenting it as the headless backend presents a window (raw/pbuffer_pair.hpp;
// this program links no part of the framework).
#include <memory>
#include <string>

#include "window_paths/frame_work.hpp"
#include "raw/pbuffer_pair.hpp"
#include "window_paths/turns.hpp"

namespace {

class RawPbuffer : public windowpaths::TurnSurface {
public:
    RawPbuffer(int w, int h) : pair(w, h) {}

    void Clear() override {
        windowpaths::ClearColour();
        pair.Present();
    }
    void Scene() override {
        windowpaths::ClearColour();
        windowpaths::DrawSmallScene(pair.Width(), pair.Height(), frame_++);
        pair.Present();
    }
    // The presented frame is the front pbuffer (the back one holds the frame before last): it is
    // bound for reading, as a program reading what it shows must, then the pair as before.
    void Capture() override {
        Clear();
        pair.BindFrontForReading();
        reader_.Read(pair.Width(), pair.Height());
        pair.Bind();
    }

    rawgl::PbufferPair pair;

private:
    int frame_ = 0;
    windowpaths::FrameReader reader_;
};

}  // namespace

int main() {
    return windowpaths::ServeTurns([](int w, int h, std::string& why) -> std::unique_ptr<windowpaths::TurnSurface> {
        auto row = std::make_unique<RawPbuffer>(w, h);
        if (row->pair.Open(why)) return row;
        return nullptr;
    });
}
