// TWinControl and the mouse as the window system reports it to a window: the wheel (sent to the
// focused window), the cursor shape (WM_SETCURSOR), the capture taken away, and the mouse
// leaving the window.
#include "controls/drag_tracking.hpp"
#include "controls/mouse_tracking.hpp"
#include "vcl/Controls.hpp"
#include "vcl/Forms.hpp"

namespace vcl {

// The vertical wheel climbs through CM_MOUSEWHEEL from this control up to its form until a
// handler takes it; having climbed, it goes no further. The horizontal wheel has no event.
void TWinControl::WMMouseWheel(TWMMouseWheel& Message) {
    if (Message.Msg != WM_MOUSEWHEEL) {
        DefaultHandler(&Message);
        return;
    }
    auto& m = reinterpret_cast<TMessage&>(Message);
    m.Result = Perform(CM_MOUSEWHEEL, m.WParam, m.LParam);
}

// Screen->Cursor while it is not crDefault, else the control's Cursor; a control whose Cursor is
// crDefault leaves the choice to its parent (DefWindowProcA asks it).
void TWinControl::WMSetCursor(TWMSetCursor& Message) {
    if (Message.HitTest == HTCLIENT) {
        TCursor cursor = Screen->Cursor();
        if (cursor == crDefault) cursor = Cursor();
        if (cursor != crDefault) {
            ::vcl::SetCursor(Screen->Cursors(cursor));
            Message.Result = 1;
            return;
        }
    }
    DefaultHandler(&Message);
}

// Someone else took the mouse (a modal form coming up, another window's SetCapture): the press
// under way is no click any more, and a drag of this control is cancelled.
void TWinControl::WMCaptureChanged(TMessage& Message) {
    clicked_ = false;
    DefaultHandler(&Message);
    DragCaptureLost(this);
}

void TWinControl::WMMouseLeave(TMessage& Message) {
    DefaultHandler(&Message);
    MouseLeft(this);
    Application->HintMouseLeft(this);
}

}  // namespace vcl
