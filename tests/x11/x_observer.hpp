// A second client of the test's X server, to see what anybody on the screen would see, and the
// product's side of it (its X windows, its connection). Kept apart from the framework's headers:
// Xlib's names (Screen, Window, None, ...) clash with theirs, so only this file's .cpp sees Xlib.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "vcl/Windows.hpp"

namespace vcl::backends {
struct Surface;
}

struct _XDisplay;

namespace xobserver {

using XWindowId = unsigned long;

// The X window of a Win32 window of the x11 backend (0 when it has none), or of a surface made
// through the backend's table.
XWindowId XWindowOf(vcl::HWND hwnd);
XWindowId XWindowOf(vcl::backends::Surface* surface);
// Returns when the server has handled everything the product asked of it.
void SyncProduct();
// The first X error that the product's requests made during action got from the server; 0: none
// (the product drops its errors, so a refused request is otherwise never seen).
int ProductErrorDuring(const std::function<void()>& action);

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
    // Whether the window manager is to leave the window alone, and the server to keep what it
    // covers (its override-redirect and save-under attributes).
    bool OverrideRedirect(XWindowId w) const;
    bool SaveUnder(XWindowId w) const;
    // What the screen shows at (px, py) of the window, as 0x00BBGGRR (a TColor); -1 when the
    // server gives nothing back.
    std::int32_t ColorAt(XWindowId w, int px, int py) const;

    // ---- Real input, through XTest, as a user at the keyboard and mouse would give it ----
    // Each returns when the server has carried it out (the events it makes are on their way).
    void MovePointer(int rootX, int rootY) const;
    void Button(unsigned button, bool press) const;
    void Key(unsigned long keysym, bool press) const;  // the keysym's key on the keyboard
    void KeycodeEvent(unsigned keycode, bool press) const;
    unsigned KeycodeOf(unsigned long keysym) const;
    // Gives a key that the keyboard map leaves empty the keysym, as a second layout would; the
    // key's code (0 when none is free). Unbind gives it back.
    unsigned BindSpareKey(unsigned long keysym) const;
    void UnbindKey(unsigned keycode) const;

    // ---- Another client's windows, and what it does to anybody's ----
    XWindowId MakeWindow(int x, int y, int width, int height) const;
    void DestroyWindow(XWindowId w) const;
    void Map(XWindowId w) const;
    void Unmap(XWindowId w) const;
    void MoveResize(XWindowId w, int x, int y, int width, int height) const;
    // What a window manager sends when its close button is pressed.
    void SendDeleteWindow(XWindowId w) const;
    void SetFocus(XWindowId w) const;  // 0 gives the keyboard back to the pointer (PointerRoot)
    XWindowId Focus() const;

    // Plays a window manager that says it activates windows (_NET_ACTIVE_WINDOW), and listens
    // on the root for what clients ask of it; gone says it has left its properties behind and
    // is no longer there. Only the asking is played: nothing is redirected.
    void PretendWindowManager(bool gone = false);
    void StopPretending();
    // The window that a client asked to activate since the last call (0: none).
    XWindowId ActivationAsked() const;

    // ---- Properties ----
    // The bytes of a property, and the name of its type ("" when it is not there).
    std::string Property(XWindowId w, const char* name, std::string* type = nullptr) const;
    // WM_NAME decoded as its type says (Latin-1 or compound text), in UTF-8.
    std::string WmName(XWindowId w) const;
    std::vector<std::string> AtomNames(XWindowId w, const char* property) const;
    void SetRootProperty(const char* name, const std::string& value) const;
    void DeleteRootProperty(const char* name) const;
    // The screen's resolution as its size in millimetres gives it.
    int MillimetreDpiX() const;

private:
    void Sync() const;
    _XDisplay* x_;
    XWindowId check_ = 0;
};

}  // namespace xobserver
