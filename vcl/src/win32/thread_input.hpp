// The input state of a thread, as Win32 keeps it per thread: the focus, the active window, the
// capture, the key state table and the mouse's last click. Part of the thread's MessageQueue and
// used by its thread only.
#pragma once

#include <cstdint>

#include "vcl/Windows.hpp"

namespace vcl::win32 {

struct MessageQueue;
struct Window;

// GetKeyState's bits, kept per virtual key.
constexpr std::uint8_t kKeyDown = 0x80;
constexpr std::uint8_t kKeyToggled = 0x01;

struct LastClick {
    HWND hwnd = nullptr;
    UINT button = 0;  // the WM_xBUTTONDOWN it made
    DWORD time = 0;   // the window system's clock
    POINT at{0, 0};   // on the screen
};

struct ThreadInput {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    // While SetFocus activates the window's top-level, the window that is about to take the
    // focus: DefWindowProcA(WM_ACTIVATE) leaves the focus to it instead of taking it.
    HWND focusBeingSet = nullptr;

    HWND mouseWindow = nullptr;  // the window the mouse is in (WM_SETCURSOR's last target)
    HCURSOR cursor = nullptr;    // SetCursor's
    HWND cursorShownIn = nullptr;  // where the backend was last told to show...
    HCURSOR cursorShown = nullptr; // ... which cursor

    std::uint8_t keys[256] = {};
    LastClick lastClick;
};

// The calling thread's input state.
ThreadInput& ThisThreadInput();

// The top-level window (no parent) that holds hwnd, or null when hwnd is no window.
HWND TopLevelOf(HWND hwnd);
// hwnd is ancestor or one of its descendants.
bool IsSelfOrDescendant(HWND hwnd, HWND ancestor);
// Neither the window nor any of its ancestors has WS_DISABLED.
bool WindowAndAncestorsEnabled(const Window& w);

// The focus, the capture, the active window and the mouse window leave a window subtree that is
// going away, being hidden or disabled: the focus window gets WM_KILLFOCUS, the capture window
// WM_CAPTURECHANGED, the active window WM_ACTIVATE(WA_INACTIVE). With sendMessages false
// (the window is being freed) the state is only cleared.
void RemoveFocusFrom(HWND subtree, bool sendMessages = true);
void RemoveActivationFrom(HWND subtree, bool sendMessages = true);
void RemoveCaptureFrom(HWND subtree, bool sendMessages = true);
// Everything above plus the mouse window and the last click, for a window being freed.
void ForgetInputOf(HWND hwnd);

// Makes top the active window of its thread: WM_ACTIVATE(WA_INACTIVE, top) to the previous one,
// WM_ACTIVATE(how, previous) to top, and (askWindowSystem) the backend's ActivateSurface. A focus
// left outside top after that is taken away. Null deactivates.
HWND ActivateWindow(HWND top, WPARAM how, bool askWindowSystem);

}  // namespace vcl::win32
