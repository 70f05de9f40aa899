/*
 * Acts as a second X client beside the program under test: it fakes pointer and key input through
 * XTest, covers, sizes and closes windows, and reads titles and pixels back. Callers give
 * positions inside a window, and ToScreen turns them into the root coordinates that XTest, covers
 * and pixel reads need. Actions end in a Sync, so the server has carried them out on return, but
 * the program may not have handled its events yet and tests must still wait for the effect. The
 * methods use the connection unchecked, so a test makes sure of it first.
 */
#include "interactive/x_driver.hpp"

#include <poll.h>

#include <chrono>

#include "backends/x11/window_surface.hpp"
#include "backends/x11/x_connection.hpp"
#include "win32/window.hpp"
// After the backend's headers: Xlib's macros (None, Success ...) would clash with them.
#include "backends/x11/display_opening.hpp"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace xdriver {

// Gives 0 for an unknown handle or one without a surface. The cast is unchecked, so the X11
// backend must be the one in use.
XWindowId XWindowOf(vcl::HWND hwnd) {
    vcl::win32::Window* w = vcl::win32::LookupWindow(hwnd);
    return w && w->surface ? static_cast<vcl::backends::x11::WindowSurface*>(w->surface)->window : 0;
}

// Flushes the product's own connection and waits for the server. Without it, requests still
// buffered there would be invisible to a Driver, whose connection is separate.
void SyncProduct() {
    if (const auto* c = vcl::backends::x11::Open()) XSync(c->x, False);
}

Driver::Driver() : x_(vcl::backends::x11::OpenXDisplay().display) {
    int event = 0, error = 0, major = 0, minor = 0;
    xtest_ = x_ && XTestQueryExtension(x_, &event, &error, &major, &minor);
}

Driver::~Driver() {
    if (x_) XCloseDisplay(x_);
}

XWindowId Driver::Root() const { return DefaultRootWindow(x_); }

void Driver::Sync() const { XSync(x_, False); }

void Driver::ToScreen(XWindowId w, int x, int y, int* screenX, int* screenY) const {
    ::Window child = 0;
    // The call fails when the two windows are on different screens; -1, -1 then reads as off the
    // screen in ScreenColorAt.
    if (!XTranslateCoordinates(x_, w, Root(), x, y, screenX, screenY, &child)) *screenX = *screenY = -1;
}

void Driver::MoveTo(XWindowId w, int x, int y) {
    int sx = 0, sy = 0;
    ToScreen(w, x, y, &sx, &sy);
    XTestFakeMotionEvent(x_, DefaultScreen(x_), sx, sy, CurrentTime);
    Sync();
}

// xy holds count pairs relative to w. The origin is looked up once and the Sync comes last, so the
// motions go out as one burst. With w at (60, 60), the pair 5, 7 lands on (65, 67).
void Driver::MoveThrough(XWindowId w, const int* xy, int count) {
    int ox = 0, oy = 0;
    ToScreen(w, 0, 0, &ox, &oy);
    for (int i = 0; i < count; ++i) XTestFakeMotionEvent(x_, DefaultScreen(x_), ox + xy[2 * i], oy + xy[2 * i + 1], CurrentTime);
    Sync();
}

void Driver::Press(Button button) {
    XTestFakeButtonEvent(x_, button, True, CurrentTime);
    Sync();
}

void Driver::Release(Button button) {
    XTestFakeButtonEvent(x_, button, False, CurrentTime);
    Sync();
}

void Driver::Click(XWindowId w, int x, int y, Button button) {
    MoveTo(w, x, y);
    Press(button);
    Release(button);
}

void Driver::DoubleClick(XWindowId w, int x, int y) {
    Click(w, x, y);
    // No second MoveTo, so no motion comes between the two clicks.
    Press(kLeft);
    Release(kLeft);
}

void Driver::Drag(XWindowId from, int fromX, int fromY, XWindowId to, int toX, int toY, int steps) {
    MoveTo(from, fromX, fromY);
    Press(kLeft);
    int sx = 0, sy = 0, ex = 0, ey = 0;
    ToScreen(from, fromX, fromY, &sx, &sy);
    ToScreen(to, toX, toY, &ex, &ey);
    // Multiplying before dividing makes the last step land exactly on the end. From x 300 to 700
    // in 10 steps, the pointer moves 40 pixels at a time: 340, 380, up to 700.
    for (int i = 1; i <= steps; ++i)
        XTestFakeMotionEvent(x_, DefaultScreen(x_), sx + (ex - sx) * i / steps, sy + (ey - sy) * i / steps, CurrentTime);
    Sync();
    Release(kLeft);
}

void Driver::Scroll(int notches) {
    // X has no wheel event: each notch is a press and release of a wheel button. Positive notches
    // go up, and 0 sends nothing.
    const Button b = notches > 0 ? kWheelUp : kWheelDown;
    for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
        XTestFakeButtonEvent(x_, b, True, CurrentTime);
        XTestFakeButtonEvent(x_, b, False, CurrentTime);
    }
    Sync();
}

void Driver::FakeKey(const char* keysym, bool down) {
    // A keycode stands for a key, not for its shifted symbol, so a capital needs kShift passed to
    // Key. A name with no key on this keyboard gives 0 and nothing is sent.
    const KeyCode code = XKeysymToKeycode(x_, XStringToKeysym(keysym));
    if (code == 0) return;
    XTestFakeKeyEvent(x_, code, down ? True : False, CurrentTime);
    Sync();
}

void Driver::KeyDown(const char* keysym) { FakeKey(keysym, true); }
void Driver::KeyUp(const char* keysym) { FakeKey(keysym, false); }

void Driver::Key(const char* keysym, unsigned modifiers) {
    struct Held {
        Modifier modifier;
        const char* keysym;
    };
    // Modifiers go down before the key and up after it, so the key's press and release both carry
    // them.
    static const Held kHeld[] = {{kShift, "Shift_L"}, {kControl, "Control_L"}, {kAlt, "Alt_L"}};
    for (const Held& h : kHeld)
        if (modifiers & h.modifier) KeyDown(h.keysym);
    KeyDown(keysym);
    KeyUp(keysym);
    for (const Held& h : kHeld)
        if (modifiers & h.modifier) KeyUp(h.keysym);
}

XWindowId Driver::Cover(XWindowId w, int x, int y, int width, int height, unsigned long rgb) {
    int sx = 0, sy = 0;
    ToScreen(w, x, y, &sx, &sy);
    XSetWindowAttributes a{};
    a.override_redirect = True;  // placed where asked, as a pop-up is, whatever manages windows
    a.background_pixel = rgb;    // the default TrueColor visual of Xvfb is 0x00RRGGBB
    ::Window cover = XCreateWindow(x_, Root(), sx, sy, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                   0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixel, &a);
    // The server fills the cover with its background pixel, so nothing has to be drawn. The caller
    // ends it with Uncover.
    XMapRaised(x_, cover);
    Sync();
    return cover;
}

void Driver::Uncover(XWindowId cover) {
    XDestroyWindow(x_, cover);
    Sync();
}

void Driver::WatchMotion(XWindowId w) {
    // Motions made before this call are not reported, so it must come before the movement to be
    // counted.
    XSelectInput(x_, w, PointerMotionMask);
    Sync();
}

// Counts motions in w up to and including the one at (x, y), relative to w. XNextEvent blocks
// without a limit, so WatchMotion must have been called and a motion to exactly that point must be
// coming.
long Driver::MotionsUntil(XWindowId w, int x, int y) {
    long motions = 0;
    for (XEvent e; XNextEvent(x_, &e) == 0;) {
        if (e.type != MotionNotify || e.xmotion.window != w) continue;
        ++motions;
        if (e.xmotion.x == x && e.xmotion.y == y) return motions;
    }
    return -1;
}

void Driver::Resize(XWindowId topLevel, int width, int height) {
    XResizeWindow(x_, topLevel, static_cast<unsigned>(width), static_cast<unsigned>(height));
    Sync();
}

void Driver::MoveResize(XWindowId topLevel, int x, int y, int width, int height) {
    XMoveResizeWindow(x_, topLevel, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    Sync();
}

void Driver::SendDeleteWindow(XWindowId topLevel) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = topLevel;
    e.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window, so this
    // works with no window manager running.
    XSendEvent(x_, topLevel, False, NoEventMask, &e);
    Sync();
}

XWindowId Driver::WaitForTopLevel(const std::string& prefix, int deadlineMs) {
    auto find = [&]() -> XWindowId {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        XWindowId found = 0;
        if (XQueryTree(x_, Root(), &root, &parent, &children, &n)) {
            // Windows not yet viewable are passed over, as input and pixel reads need one on the
            // screen. Only the start of the title has to match.
            for (unsigned i = 0; i < n && !found; ++i) {
                XWindowAttributes a{};
                if (XGetWindowAttributes(x_, children[i], &a) && a.map_state == IsViewable &&
                    Utf8Property(children[i], "_NET_WM_NAME").compare(0, prefix.size(), prefix) == 0)
                    found = children[i];
            }
        }
        if (children) XFree(children);
        return found;
    };
    // Woken by windows appearing on the root; the title may come just after the window, so the
    // wait is in slices.
    XSelectInput(x_, Root(), SubstructureNotifyMask);
    Sync();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    // The first look comes after the event selection, so a window mapped in between still wakes
    // the loop.
    XWindowId found = find();
    while (!found && std::chrono::steady_clock::now() < end) {
        pollfd p{ConnectionNumber(x_), POLLIN, 0};
        poll(&p, 1, 50);
        // The events serve only as a wake-up and are dropped; find() looks at the whole tree
        // afresh.
        for (XEvent e; XPending(x_) > 0;) XNextEvent(x_, &e);
        found = find();
    }
    XSelectInput(x_, Root(), NoEventMask);
    Sync();
    return found;
}

std::string Driver::Utf8Property(XWindowId w, const char* name) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    // The length is in 32-bit units, so up to 256 KiB is read. A missing property or one of
    // another type yields an empty string.
    if (XGetWindowProperty(x_, w, XInternAtom(x_, name, False), 0, 1 << 16, False,
                           XInternAtom(x_, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        value.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return value;
}

std::int32_t Driver::ScreenColorAt(XWindowId w, int x, int y) const {
    int sx = 0, sy = 0;
    ToScreen(w, x, y, &sx, &sy);
    // XGetImage fails with an X error outside the root, so such points are answered here. -1 can't
    // be mistaken for a colour, which has 24 bits.
    if (sx < 0 || sy < 0 || sx >= DisplayWidth(x_, DefaultScreen(x_)) || sy >= DisplayHeight(x_, DefaultScreen(x_)))
        return -1;
    // Reading the root rather than w gives what is visible there, including any window lying over
    // w.
    XImage* image = XGetImage(x_, Root(), sx, sy, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Swaps red and blue to give 0x00BBGGRR, as TColor has it: pixel 0x996633 becomes 0x336699.
    return static_cast<std::int32_t>((p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16);
}

}  // namespace xdriver
