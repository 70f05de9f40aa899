// A second client of the test's X server that plays the user and the window manager: real input
// through XTest (the server delivers it exactly as it would a device's), windows of its own laid
// over the product's, sizes and close requests for the product's top-level windows, their
// properties, and what the screen shows. Every call returns when the server has handled it.
// Kept apart from the framework's headers: Xlib's names (Screen, Window, None, ...) clash with
// theirs, so only this file's .cpp sees Xlib.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/Windows.hpp"

struct _XDisplay;

namespace xdriver {

using XWindowId = unsigned long;

// The X window of a Win32 window of the x11 backend (0 when it has none).
XWindowId XWindowOf(vcl::HWND hwnd);
// Returns when the server has handled everything the product asked of it.
void SyncProduct();

// Modifier keys held around a key press.
enum Modifier : unsigned { kShift = 1u << 0, kControl = 1u << 1, kAlt = 1u << 2 };

// X's pointer buttons: 4 and 5 are the wheel turned away from and towards the user.
enum Button : unsigned { kLeft = 1, kMiddle = 2, kRight = 3, kWheelUp = 4, kWheelDown = 5 };

class Driver {
public:
    // Opens $DISPLAY; Connected() is false when it does not open or the server has no XTest.
    Driver();
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    bool Connected() const { return x_ != nullptr && xtest_; }
    XWindowId Root() const;

    // The pointer, placed at (x, y) of window w.
    void MoveTo(XWindowId w, int x, int y);
    // The pointer through count points (x, y pairs of w) as fast as the server takes them.
    void MoveThrough(XWindowId w, const int* xy, int count);
    void Press(Button button);
    void Release(Button button);
    void Click(XWindowId w, int x, int y, Button button = kLeft);
    void DoubleClick(XWindowId w, int x, int y);
    // Presses at (fromX, fromY) of from, moves in steps to (toX, toY) of to, and releases there.
    void Drag(XWindowId from, int fromX, int fromY, XWindowId to, int toX, int toY, int steps);
    // Notches of the wheel where the pointer is: positive away from the user.
    void Scroll(int notches);

    // A key by its keysym name ("a", "Tab", "Escape", "space", "F5"), with modifiers held around it.
    void Key(const char* keysym, unsigned modifiers = 0);
    void KeyDown(const char* keysym);
    void KeyUp(const char* keysym);

    // A plain window of this client over the rectangle (x, y, width, height) of w, on top of
    // everything, filled with 0x00RRGGBB; returns it. Uncover destroys it.
    XWindowId Cover(XWindowId w, int x, int y, int width, int height, unsigned long rgb);
    void Uncover(XWindowId cover);

    // The raw client's side of pointer motion, for comparison: this client's own window w (a
    // cover) reports motion, and MotionsUntil reads its events until one at (x, y) of w,
    // returning how many motions came (-1 when the connection broke).
    void WatchMotion(XWindowId w);
    long MotionsUntil(XWindowId w, int x, int y);

    // What a window manager does to a top-level window: a new size (and place), a close request
    // (WM_DELETE_WINDOW in a WM_PROTOCOLS client message).
    void Resize(XWindowId topLevel, int width, int height);
    void MoveResize(XWindowId topLevel, int x, int y, int width, int height);
    void SendDeleteWindow(XWindowId topLevel);

    // The shown top-level window whose _NET_WM_NAME starts with prefix, once one is there; 0 when
    // none came within the deadline.
    XWindowId WaitForTopLevel(const std::string& prefix, int deadlineMs);

    // A UTF8_STRING property of w ("_NET_WM_NAME"); empty when it has none.
    std::string Utf8Property(XWindowId w, const char* name) const;
    // What the screen shows at (x, y) of w, whatever lies on top, as a TColor (0x00BBGGRR); -1
    // when the point is off the screen or the server gives nothing back.
    std::int32_t ScreenColorAt(XWindowId w, int x, int y) const;
    // Where (x, y) of w is on the screen.
    void ToScreen(XWindowId w, int x, int y, int* screenX, int* screenY) const;

    void Sync() const;

private:
    void FakeKey(const char* keysym, bool down);

    _XDisplay* x_;
    bool xtest_ = false;
};

}  // namespace xdriver
