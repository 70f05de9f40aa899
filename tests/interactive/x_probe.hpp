// What the X server shows, asked by a client of the test's own (apart from the framework's
// headers, as x_driver.hpp is): the cursor on the screen now, and whether a window is mapped
// outside the window manager's care.
#pragma once

#include "interactive/x_driver.hpp"

namespace xprobe {

// The serial number of the cursor the server shows now (XFixes); 0 without XFixes.
unsigned long ShownCursorSerial();
bool HaveXFixes();

struct WindowState {
    bool mapped = false;
    bool overrideRedirect = false;
};
WindowState StateOf(xdriver::XWindowId w);

}  // namespace xprobe
