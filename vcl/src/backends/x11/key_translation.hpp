// Keys as Win32 names them: the virtual-key code of a key event. A key is named by what it shows
// unshifted (the A key is 'A' with or without Shift, the 5 key '5' whatever it types), the keypad
// by what it does with Num Lock as it is (VK_NUMPAD7 or VK_HOME), and a key of another layout by
// what the first layout has there. 0 for a key Win32 has no code for.
#pragma once

#include <X11/Xlib.h>

namespace vcl::backends::x11 {

unsigned VirtualKeyOfKeysym(KeySym keysym);
unsigned VirtualKeyOf(XKeyEvent& event);

}  // namespace vcl::backends::x11
