// What the X server says about our windows, as WindowEvents.
//
//   Expose                 Expose, the rectangle to draw again
//   ConfigureNotify        Configure, for a top-level window whose place on the screen or size
//                          is not what we asked or last reported (the server is asked where the
//                          window is now, so our own requests coming back are never reported,
//                          and a window manager's frame does not shift the position)
//   MapNotify, UnmapNotify Mapped, Unmapped, for a top-level window mapped or unmapped from
//                          outside (iconified, de-iconified), checked against the server as above
//   ButtonPress/Release    buttons 1-3 Left/Middle/Right, 4-7 the wheel up/down/left/right (the
//                          wheel's releases say nothing)
//   MotionNotify           Motion, one for a run of motions queued for the same window and state
//   Enter/LeaveNotify      Enter, Leave, in normal mode, for the window the pointer enters or
//                          leaves itself: moving into a child leaves the parent, as Win32 sees
//                          client areas; a window the pointer only passes on the way (the
//                          virtual crossings) hears nothing
//   KeyPress/Release       KeyPress, KeyRelease, for the top-level window (which of its windows
//                          has the keyboard is the Win32 focus's business); a held key repeats
//                          as presses with repeat set
//   FocusIn/Out            FocusIn, FocusOut, when a top-level window itself gets or loses the
//                          keyboard (not for the pointer's focus, grabs, or its child windows)
//   ClientMessage          CloseRequest, for the window manager's WM_DELETE_WINDOW
//
// Events of windows already destroyed are dropped. A window system's event without a time of its
// own (an exposure, a configure, the focus) carries the time of the last one that had one.
#pragma once

#include "backends/backend.hpp"

namespace vcl::backends::x11 {

// The connection's socket; -1 once it is lost. Events that Xlib read from it during other calls
// wait in its queue: a loop pumps before it waits on the descriptor, never the other way round.
int EventDescriptor();
bool PumpEvents(void (*deliver)(const WindowEvent& event));
const char* ConnectionError();

}  // namespace vcl::backends::x11
