// Running an open popup menu until it closes, as Win32's TrackPopupMenu does: a loop of its own
// takes the thread's messages while the menu is open. The mouse is captured by the first level's
// window (a popup window with the capture has the pointer from the whole screen, so a press on
// another program's window is seen too); the keys the focused window would get go to the menu
// instead. Everything else (paints,
// timers, posted messages) is dispatched as usual.
//
//   pointer over a row      highlights it; a row with sub-items opens them to its side
//   button released on a row chooses it (a row with sub-items opens them)
//   button pressed elsewhere closes the menu, choosing nothing
//   Up / Down               the previous / next row of the innermost level, wrapping
//   Right / Enter           opens the highlighted row's sub-items; Enter chooses a plain row
//   Left / Escape           closes the innermost level; Escape on the first closes the menu
//   a character             the row whose accelerator it is (several: the next of them)
//   the program deactivated, the capture taken: closes the menu
//
// Disabled rows highlight but cannot be chosen. The windows are gone when it returns.
#pragma once

#include <functional>

#include "vcl/Menus.hpp"

namespace vcl::menus {

// Opens Items's sub-items at (x, y) on the screen, aligned as TPopupMenu's Alignment says, kept
// on the screen; returns the item chosen, null when the menu was closed without a choice.
TMenuItem* TrackPopupMenu(TMenuItem& Items, int x, int y, TPopupAlignment alignment);

// For tests: told of each menu window as it opens (level 0 first), while the loop runs, so that
// they can give it input through the same messages the window system would.
void SetMenuOpenedHook(std::function<void(HWND window, int level)> hook);
// The window's row of that index in the window (client coordinates); empty when there is none.
TRect MenuRowRect(HWND window, int row);
// The open menu windows, outermost first.
std::vector<HWND> OpenMenuWindows();

}  // namespace vcl::menus
