// A second client of the test's X server, to see what anybody on the screen would see, and the
// product's side of it (its X windows, its connection). Kept apart from the framework's headers:
// Xlib's names (Screen, Window, None, ...) clash with theirs, so only this file's .cpp sees Xlib.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "vcl/Windows.hpp"

struct _XDisplay;

namespace xobserver {

using XWindowId = unsigned long;

// The X window of a Win32 window of the x11 backend (0 when it has none).
XWindowId XWindowOf(vcl::HWND hwnd);
// Returns when the server has handled everything the product asked of it.
void SyncProduct();

struct Placement {
    XWindowId parent;
    int x, y, width, height;
    bool viewable;
    bool operator==(const Placement&) const = default;
};
void PrintTo(const Placement& p, std::ostream* os);

class Observer {
public:
    Observer();
    ~Observer();
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    bool Connected() const { return x_ != nullptr; }
    XWindowId Root() const;
    Placement PlacementOf(XWindowId w) const;
    std::vector<XWindowId> TopLevelWindows() const;
    // What the screen shows at (px, py) of the window, as 0x00BBGGRR (a TColor); -1 when the
    // server gives nothing back.
    std::int32_t ColorAt(XWindowId w, int px, int py) const;

private:
    _XDisplay* x_;
};

}  // namespace xobserver
