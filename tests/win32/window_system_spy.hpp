// A stand-in for the window system's side of the backend, over the headless backend: it records
// the titles, cursors, activations and resizes the win32 layer asks for and the rectangles of GDI
// drawing it puts into windows, hands out the events a test scripts through PumpEvents (with a
// descriptor that becomes readable when it has some), and can play a lost connection. Installed
// for its lifetime with backends::Exchange.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "backends/backend.hpp"
#include "vcl/Windows.hpp"

namespace win32test {

class WindowSystemSpy {
public:
    WindowSystemSpy();
    ~WindowSystemSpy();
    WindowSystemSpy(const WindowSystemSpy&) = delete;
    WindowSystemSpy& operator=(const WindowSystemSpy&) = delete;

    // Queued for the next PumpEvents; any thread may call it (the descriptor wakes a waiting loop).
    void Send(const vcl::backends::WindowEvent& event);
    // From now on PumpEvents answers false and ConnectionError says why.
    void LoseConnection();

    std::vector<std::pair<vcl::backends::Surface*, std::string>> titles;
    std::vector<std::pair<vcl::backends::Surface*, vcl::backends::PointerShape>> cursors;
    std::vector<vcl::backends::Surface*> activations;
    int resizes = 0;
    std::vector<std::pair<vcl::backends::Surface*, vcl::RECT>> drawn;

private:
    friend struct SpyOps;
    const vcl::backends::Backend* wrapped_;
    std::mutex lock_;
    std::deque<vcl::backends::WindowEvent> events_;
    int descriptor_;
    bool lost_ = false;
};

// The surface of a window, for the events a test makes.
vcl::backends::Surface* SurfaceOf(vcl::HWND hwnd);

}  // namespace win32test
