#include "x11/x_observer.hpp"

#include "backends/x11/window_surface.hpp"
#include "backends/x11/x_connection.hpp"
#include "win32/window.hpp"
#include <X11/Xutil.h>

namespace xobserver {

XWindowId XWindowOf(vcl::HWND hwnd) {
    vcl::win32::Window* w = vcl::win32::LookupWindow(hwnd);
    return w && w->surface ? static_cast<vcl::backends::x11::WindowSurface*>(w->surface)->window : 0;
}

void SyncProduct() { XSync(vcl::backends::x11::Open()->x, False); }

void PrintTo(const Placement& p, std::ostream* os) {
    *os << "parent " << p.parent << " at " << p.x << "," << p.y << " size " << p.width << "x" << p.height
        << (p.viewable ? " viewable" : " not viewable");
}

Observer::Observer() : x_(XOpenDisplay(nullptr)) {}
Observer::~Observer() {
    if (x_) XCloseDisplay(x_);
}

XWindowId Observer::Root() const { return DefaultRootWindow(x_); }

Placement Observer::PlacementOf(XWindowId w) const {
    XWindowAttributes a{};
    XGetWindowAttributes(x_, w, &a);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(x_, w, &root, &parent, &children, &n)) parent = 0;
    if (children) XFree(children);
    return {parent, a.x, a.y, a.width, a.height, a.map_state == IsViewable};
}

std::vector<XWindowId> Observer::TopLevelWindows() const {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    XQueryTree(x_, Root(), &root, &parent, &children, &n);
    std::vector<XWindowId> all(children, children + n);
    if (children) XFree(children);
    return all;
}

std::int32_t Observer::ColorAt(XWindowId w, int px, int py) const {
    XImage* image = XGetImage(x_, w, px, py, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
    unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return static_cast<std::int32_t>((p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16);
}

}  // namespace xobserver
