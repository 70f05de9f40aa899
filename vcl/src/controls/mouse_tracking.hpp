// The control the mouse was last reported in, for CM_MOUSEENTER / CM_MOUSELEAVE: a mouse move
// into another control leaves the old one first.
#pragma once

namespace vcl {

class TControl;

// A WM_MOUSEMOVE reached Control: CM_MOUSELEAVE to the control the mouse was in, CM_MOUSEENTER
// to Control, when they differ.
void MouseMovedInto(TControl* Control);
// The window system said the mouse left Control's window: CM_MOUSELEAVE when it was in it.
void MouseLeft(TControl* Control);
// Control is going away; it is no longer where the mouse is.
void ForgetMouseControl(const TControl* Control);

}  // namespace vcl
