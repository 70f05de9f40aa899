#include "backends/x11/top_level.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "backends/x11/atoms.hpp"
#include "backends/x11/input_method.hpp"

namespace vcl::backends::x11 {
namespace {

// WM_CLASS: the program's name, and the same capitalised as its class, as X programs name theirs.
void SetClass(const Connection& c, ::Window window) {
    std::string name = program_invocation_short_name && *program_invocation_short_name
                           ? program_invocation_short_name
                           : "lumivane";
    std::string className = name;
    className[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(className[0])));
    XClassHint hint{name.data(), className.data()};
    XSetClassHint(c.x, window, &hint);
}

// Win32 programs place their windows themselves: the window manager is told that the position
// and size are the user's, and that the position is the window's own (static gravity), not that
// of a frame around it, so that a decorated window is where the program put it.
void SetPlacementHints(const Connection& c, ::Window window) {
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PWinGravity;
    hints.win_gravity = StaticGravity;
    XSetWMNormalHints(c.x, window, &hints);
}

// The window of a running EWMH window manager (the check window names itself), or 0: a root
// property left behind by a window manager that has gone says nothing.
::Window WindowManagerCheckWindow(const Connection& c, ::Window on) {
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(c.x, on, TheAtoms(c).netSupportingWmCheck, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        found = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return found;
}

bool WindowManagerSupports(const Connection& c, ::Atom feature) {
    const ::Window check = WindowManagerCheckWindow(c, c.root);
    if (!check || WindowManagerCheckWindow(c, check) != check) return false;
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool supported = false;
    if (XGetWindowProperty(c.x, c.root, TheAtoms(c).netSupported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data && type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const ::Atom*>(data);
        for (unsigned long i = 0; i < count && !supported; ++i) supported = atoms[i] == feature;
    }
    if (data) XFree(data);
    return supported;
}

void SetText(const Connection& c, ::Window window, ::Atom utf8Property, void (*setLegacy)(Display*, ::Window, XTextProperty*),
             const char* utf8) {
    XChangeProperty(c.x, window, utf8Property, TheAtoms(c).utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8), static_cast<int>(std::strlen(utf8)));
    char* list[] = {const_cast<char*>(utf8)};
    XTextProperty text{};
    // A positive result counts characters the encoding could not hold; the rest is still there.
    if (Xutf8TextListToTextProperty(c.x, list, 1, XStdICCTextStyle, &text) >= Success) {
        setLegacy(c.x, window, &text);
        XFree(text.value);
    }
}

}  // namespace

void SetUpTopLevel(const Connection& c, WindowSurface& s) {
    ::Atom deleteWindow = TheAtoms(c).wmDeleteWindow;
    XSetWMProtocols(c.x, s.window, &deleteWindow, 1);
    SetClass(c, s.window);
    SetPlacementHints(c, s.window);
    PrepareForTyping();
}

void TearDownTopLevel(WindowSurface& s) { CloseInputContext(s); }

void SetSurfaceTitle(Surface* surface, const char* utf8) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!s || !c) return;
    if (!utf8) utf8 = "";
    SetText(*c, s->window, TheAtoms(*c).netWmName, XSetWMName, utf8);
    SetText(*c, s->window, TheAtoms(*c).netWmIconName, XSetWMIconName, utf8);
    XFlush(c->x);
}

void ActivateSurface(Surface* surface) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!s || !c || !s->TopLevel()) return;
    XWindowAttributes a{};
    // Focusing a window that is not viewable is refused with an error; errors here are dropped.
    if (XGetWindowAttributes(c->x, s->window, &a) && a.map_state == IsViewable)
        XSetInputFocus(c->x, s->window, RevertToParent, CurrentTime);
    if (WindowManagerSupports(*c, TheAtoms(*c).netActiveWindow)) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = s->window;
        e.xclient.message_type = TheAtoms(*c).netActiveWindow;
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1;  // asked by an application
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(c->x, c->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    XFlush(c->x);
}

}  // namespace vcl::backends::x11
