/*
 * Two connections to the X server are at work here. The free functions look into the product's own
 * window records and use the product's connection, while the Observer's methods use a second one
 * that the constructor opens and the destructor closes. Xlib buffers requests, so the methods that
 * change something on the server end in Sync, and a test calls SyncProduct before it looks at what
 * the product changed. PretendWindowManager, ActivationAsked and StopPretending belong together,
 * in that order, and share check_ and the event selection on the root.
 */
#include "x11/x_observer.hpp"

#include "backends/x11/window_surface.hpp"
#include "backends/x11/x_connection.hpp"
#include "win32/window.hpp"
// After the backend's headers: Xlib's macros (None, Success ...) would clash with them.
#include "backends/x11/display_opening.hpp"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cmath>

namespace xobserver {

// An unknown handle and a window without a surface both give 0. The cast is unchecked, so it holds
// only while the x11 backend is the one that made the surface.
XWindowId XWindowOf(vcl::HWND hwnd) {
    vcl::win32::Window* w = vcl::win32::LookupWindow(hwnd);
    return w && w->surface ? static_cast<vcl::backends::x11::WindowSurface*>(w->surface)->window : 0;
}

XWindowId XWindowOf(vcl::backends::Surface* surface) {
    return surface ? static_cast<vcl::backends::x11::WindowSurface*>(surface)->window : 0;
}

// XSync waits for a reply, so the requests buffered before it have been carried out when it
// returns. False keeps the events already queued, which the product still has to handle.
void SyncProduct() { XSync(vcl::backends::x11::Open()->x, False); }

// The trap has to exist before action runs and be asked before it goes out of scope.
int ProductErrorDuring(const std::function<void()>& action) {
    vcl::backends::x11::ErrorTrap trap(*vcl::backends::x11::Open());
    action();
    return trap.Check();
}

void PrintTo(const Placement& p, std::ostream* os) {
    *os << "parent " << p.parent << " at " << p.x << "," << p.y << " size " << p.width << "x" << p.height
        << (p.viewable ? " viewable" : " not viewable");
}

// x_ stays null when no display opens. Connected and the destructor allow for that; the other
// methods hand x_ straight to Xlib, so a test asserts Connected first.
Observer::Observer() : x_(vcl::backends::x11::OpenXDisplay().display) {}
Observer::~Observer() {
    if (x_) XCloseDisplay(x_);
}

XWindowId Observer::Root() const { return DefaultRootWindow(x_); }

// The position is relative to the parent: a control at (10, 20) in a form at (30, 40) gives 10,
// 20. Viewable needs every ancestor mapped as well, so a mapped control in an unmapped form is not
// viewable.
Placement Observer::PlacementOf(XWindowId w) const {
    XWindowAttributes a{};
    XGetWindowAttributes(x_, w, &a);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(x_, w, &root, &parent, &children, &n)) parent = 0;
    // The child list is allocated by Xlib even though only the parent is wanted; it is null for a
    // window without children.
    if (children) XFree(children);
    return {parent, a.x, a.y, a.width, a.height, a.map_state == IsViewable};
}

bool Observer::OverrideRedirect(XWindowId w) const {
    XWindowAttributes a{};
    return XGetWindowAttributes(x_, w, &a) && a.override_redirect;
}

bool Observer::SaveUnder(XWindowId w) const {
    XWindowAttributes a{};
    return XGetWindowAttributes(x_, w, &a) && a.save_under;
}

// The root's children come in stacking order, bottom first, and include unmapped windows and those
// of other clients.
std::vector<XWindowId> Observer::TopLevelWindows() const {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    XQueryTree(x_, Root(), &root, &parent, &children, &n);
    std::vector<XWindowId> all(children, children + n);
    if (children) XFree(children);
    return all;
}

std::int32_t Observer::ColorAt(XWindowId w, int px, int py) const {
    // The server refuses the read unless the window is viewable and the point lies on the screen.
    // What it gives for a part covered by another window is undefined, so a covered spot is read
    // through Root instead.
    XImage* image = XGetImage(x_, w, px, py, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
    unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Swaps red and blue, taking the pixel to hold red in bits 16 to 23 and blue in bits 0 to 7:
    // 0x00996633 becomes 0x00336699.
    return static_cast<std::int32_t>((p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16);
}

void Observer::Sync() const { XSync(x_, False); }

void Observer::MovePointer(int rootX, int rootY) const {
    // The last argument of the XTest calls is a delay in milliseconds; CurrentTime is 0, so the
    // event is made at once.
    XTestFakeMotionEvent(x_, DefaultScreen(x_), rootX, rootY, CurrentTime);
    Sync();
}

void Observer::Button(unsigned button, bool press) const {
    XTestFakeButtonEvent(x_, button, press ? True : False, CurrentTime);
    Sync();
}

// Only the key itself is sent, so a keysym on a shifted level needs its modifier pressed by the
// caller. A keysym that no key carries gives keycode 0.
void Observer::Key(unsigned long keysym, bool press) const { KeycodeEvent(XKeysymToKeycode(x_, keysym), press); }

unsigned Observer::KeycodeOf(unsigned long keysym) const { return XKeysymToKeycode(x_, keysym); }

void Observer::KeycodeEvent(unsigned keycode, bool press) const {
    XTestFakeKeyEvent(x_, keycode, press ? True : False, CurrentTime);
    Sync();
}

unsigned Observer::BindSpareKey(unsigned long keysym) const {
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(x_, &low, &high);
    // The map is one flat array with perCode keysyms for each keycode: with low 8 and perCode 7,
    // the entries of code 10 start at index 14.
    KeySym* map = XGetKeyboardMapping(x_, static_cast<::KeyCode>(low), high - low + 1, &perCode);
    unsigned spare = 0;
    // Searches from the highest code down and takes the first key whose entries are all NoSymbol,
    // so no key in use loses its meaning.
    for (int code = high; code >= low && !spare; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i) empty = empty && map[(code - low) * perCode + i] == NoSymbol;
        if (empty) spare = static_cast<unsigned>(code);
    }
    XFree(map);
    if (!spare) return 0;
    KeySym sym = keysym;
    XChangeKeyboardMapping(x_, static_cast<int>(spare), 1, &sym, 1);
    Sync();
    return spare;
}

void Observer::UnbindKey(unsigned keycode) const {
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(x_, static_cast<int>(keycode), 1, &none, 1);
    Sync();
}

// The window stays unmapped until Map. The server fills it with the white background by itself, so
// a test can look for white without this client drawing anything.
XWindowId Observer::MakeWindow(int x, int y, int width, int height) const {
    XSetWindowAttributes a{};
    a.background_pixel = WhitePixel(x_, DefaultScreen(x_));
    const ::Window w = XCreateWindow(x_, Root(), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                     CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &a);
    Sync();
    return w;
}

void Observer::DestroyWindow(XWindowId w) const {
    XDestroyWindow(x_, w);
    Sync();
}

void Observer::Map(XWindowId w) const {
    XMapWindow(x_, w);
    Sync();
}

void Observer::Unmap(XWindowId w) const {
    XUnmapWindow(x_, w);
    Sync();
}

void Observer::MoveResize(XWindowId w, int x, int y, int width, int height) const {
    XMoveResizeWindow(x_, w, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    Sync();
}

void Observer::SendDeleteWindow(XWindowId w) const {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    XSendEvent(x_, w, False, NoEventMask, &e);
    Sync();
}

void Observer::SetFocus(XWindowId w) const {
    XSetInputFocus(x_, w ? w : PointerRoot, RevertToPointerRoot, CurrentTime);
    Sync();
}

// Besides a window this can return 0 (None) or 1 (PointerRoot), which name no window.
XWindowId Observer::Focus() const {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_, &focus, &revert);
    return focus;
}

std::string Observer::Property(XWindowId w, const char* name, std::string* type) const {
    ::Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string bytes;
    // The length counts 32-bit units, so up to 4 MiB are read. A property of format 16 or 32 gives
    // no bytes, but its type is still reported.
    if (XGetWindowProperty(x_, w, XInternAtom(x_, name, False), 0, 1 << 20, False, AnyPropertyType, &actualType,
                           &format, &count, &after, &data) == Success &&
        data && format == 8)
        bytes.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    if (type) {
        char* typeName = actualType ? XGetAtomName(x_, actualType) : nullptr;
        *type = typeName ? typeName : "";
        if (typeName) XFree(typeName);
    }
    return bytes;
}

std::string Observer::WmName(XWindowId w) const {
    XTextProperty text{};
    if (!XGetWMName(x_, w, &text)) return "";
    char** list = nullptr;
    int count = 0;
    std::string name;
    // A positive result counts characters that could not be converted, and the text is still
    // usable; only negative results are failures.
    if (Xutf8TextPropertyToTextList(x_, &text, &list, &count) >= Success && count > 0) name = list[0];
    if (list) XFreeStringList(list);
    XFree(text.value);
    return name;
}

std::vector<std::string> Observer::AtomNames(XWindowId w, const char* property) const {
    ::Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> names;
    if (XGetWindowProperty(x_, w, XInternAtom(x_, property, False), 0, 1024, False, XA_ATOM, &actualType, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands out format 32 items as C longs, 8 bytes each on 64-bit Linux, so they are
        // read as Atoms and not as 32-bit integers.
        const auto* atoms = reinterpret_cast<const ::Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* n = XGetAtomName(x_, atoms[i]);
            names.emplace_back(n ? n : "");
            if (n) XFree(n);
        }
    }
    if (data) XFree(data);
    return names;
}

void Observer::SetRootProperty(const char* name, const std::string& value) const {
    XChangeProperty(x_, Root(), XInternAtom(x_, name, False), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
    Sync();
}

void Observer::DeleteRootProperty(const char* name) const {
    XDeleteProperty(x_, Root(), XInternAtom(x_, name, False));
    Sync();
}

void Observer::PretendWindowManager(bool gone) {
    // Requests to a window manager are sent to the root, and this mask is enough to receive them.
    // SubstructureRedirectMask would also hold back other clients' map and configure requests.
    XSelectInput(x_, Root(), SubstructureNotifyMask);
    check_ = MakeWindow(-10, -10, 1, 1);
    const ::Window check = check_;
    const ::Atom wmCheck = XInternAtom(x_, "_NET_SUPPORTING_WM_CHECK", False);
    XChangeProperty(x_, Root(), wmCheck, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
    // A live window manager's check window carries the same property, naming itself. Leaving it
    // out makes the root's property look like a leftover.
    if (!gone)
        XChangeProperty(x_, check, wmCheck, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
    const ::Atom supported[] = {XInternAtom(x_, "_NET_WM_NAME", False), XInternAtom(x_, "_NET_ACTIVE_WINDOW", False)};
    XChangeProperty(x_, Root(), XInternAtom(x_, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 2);
    Sync();
}

// The properties go before the window, so the root never names a destroyed one. Clearing check_
// makes a second call harmless.
void Observer::StopPretending() {
    XDeleteProperty(x_, Root(), XInternAtom(x_, "_NET_SUPPORTING_WM_CHECK", False));
    XDeleteProperty(x_, Root(), XInternAtom(x_, "_NET_SUPPORTED", False));
    if (check_) XDestroyWindow(x_, check_);
    check_ = 0;
    XSelectInput(x_, Root(), NoEventMask);
    Sync();
}

XWindowId Observer::ActivationAsked() const {
    // Brings the events the server has already sent into the local queue. The product's request
    // must have reached the server before, which takes a SyncProduct.
    Sync();
    const ::Atom activate = XInternAtom(x_, "_NET_ACTIVE_WINDOW", False);
    XWindowId asked = 0;
    XEvent e;
    // Takes every ClientMessage off the queue, matching or not, and the last match wins. A first
    // data item of 1 marks a request from an ordinary application.
    while (XCheckTypedEvent(x_, ClientMessage, &e))
        if (e.xclient.message_type == activate && e.xclient.data.l[0] == 1) asked = e.xclient.window;
    return asked;
}

int Observer::MillimetreDpiX() const {
    const int screen = DefaultScreen(x_);
    // There are 25.4 mm to the inch: 1280 pixels over 339 mm give 95.9, rounded to 96.
    return static_cast<int>(std::lround(DisplayWidth(x_, screen) * 25.4 / DisplayWidthMM(x_, screen)));
}

}  // namespace xobserver
