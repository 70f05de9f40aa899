// The object behind an HWND, shared by the USER, GDI and WGL files of the win32 layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/backend.hpp"
#include "vcl/Windows.hpp"
#include "win32/handles.hpp"

namespace vcl::win32 {

struct MessageQueue;

struct WindowClass {
    std::string name;
    WNDCLASSA wc{};  // lpszClassName / lpszMenuName point into the strings here
    std::string menuName;
    ATOM atom = 0;
};

// A window. It is used by the thread that created it (its queue's thread); other threads only
// post to it. Positions are relative to the parent's client area (the screen for top-level
// windows); there is no frame, so the client area is the whole window.
struct Window : HandleObject {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> windowClass;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    std::vector<unsigned char> extraBytes;  // cbWndExtra, for positive GetWindowLong indices
    std::string text;

    HWND parent = nullptr;
    std::vector<HWND> children;
    int x = 0, y = 0, width = 0, height = 0;
    bool destroying = false;
    // Iconified from outside (the window system unmapped it): WS_VISIBLE stays, but the window
    // shows nothing, gets no WM_PAINT and no mouse input until it is mapped again.
    bool minimized = false;
    std::uint64_t serial = 0;  // creation order: later windows are stacked over earlier siblings

    backends::Surface* surface = nullptr;  // the backend's drawable, for the window's life
    int pixelFormat = 0;                   // 0 until SetPixelFormat

    std::shared_ptr<MessageQueue> queue;  // of the creating thread
    std::thread::id thread;

    bool hasUpdate = false;  // the update region, kept as its bounding rectangle
    RECT update{};
    bool erasePending = false;

    std::vector<HDC> dcs;  // window DCs given out and not yet released
};

inline Window* LookupWindow(HWND hwnd) noexcept { return LookupAs<Window>(HandleKind::Window, hwnd); }

// A popup window: a top-level WS_POPUP window with WS_EX_TOPMOST and WS_EX_TOOLWINDOW, the styles
// of Win32's menus and tooltips. It lives on a popup surface (backend.hpp: outside the window
// manager, over the other windows) and, as those do (shown with SWP_NOACTIVATE, answering
// WM_MOUSEACTIVATE with MA_NOACTIVATE), is never activated by being shown or clicked: the
// keyboard stays with the window that opened it.
bool IsPopupStyle(HWND parent, DWORD style, DWORD exStyle);
inline bool IsPopupWindow(const Window& w) { return IsPopupStyle(w.parent, w.style, w.exStyle); }

// Visible when it and all its ancestors have WS_VISIBLE and none of them is minimised.
bool WindowVisible(const Window& w);
// Tells the backend the window's position and whether it is shown (after either changed).
void PlaceSurface(const Window& w);

// Marks the whole client area (rect null) or a part of it invalid, and wakes the window's queue.
void AddToUpdate(Window& w, const RECT* rect, bool erase);

// Window DCs: a new DC of hwnd (null: the screen), and its release. Used by GetDC, BeginPaint.
HDC AcquireWindowDC(HWND hwnd);
bool FreeWindowDC(HWND hwnd, HDC hdc);
// Frees a window DC whose window is going away (no checks against the window).
void DiscardWindowDC(HDC hdc);

}  // namespace vcl::win32
