// TControl's mouse: button and move messages become MouseDown / MouseMove / MouseUp / Click /
// DblClick in the framework's order, the wheel climbs from the focused control to its form, and
// the mouse entering and leaving controls becomes CM_MOUSEENTER / CM_MOUSELEAVE.
#include "controls/drag_tracking.hpp"
#include "controls/mouse_tracking.hpp"
#include "vcl/Controls.hpp"
#include "vcl/Forms.hpp"

namespace vcl {
namespace {

TControl* g_mouseControl = nullptr;

enum class Press { Down, Up, Double };

struct ButtonMessage {
    TMouseButton button;
    Press press;
};

ButtonMessage Classify(UINT Msg) {
    switch (Msg) {
    case WM_LBUTTONDOWN: return {mbLeft, Press::Down};
    case WM_LBUTTONUP: return {mbLeft, Press::Up};
    case WM_LBUTTONDBLCLK: return {mbLeft, Press::Double};
    case WM_RBUTTONDOWN: return {mbRight, Press::Down};
    case WM_RBUTTONUP: return {mbRight, Press::Up};
    case WM_RBUTTONDBLCLK: return {mbRight, Press::Double};
    case WM_MBUTTONDOWN: return {mbMiddle, Press::Down};
    case WM_MBUTTONUP: return {mbMiddle, Press::Up};
    default: return {mbMiddle, Press::Double};  // WM_MBUTTONDBLCLK
    }
}

constexpr WORD kAnyButton = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

}  // namespace

TShiftState KeysToShiftState(WORD Keys) {
    TShiftState s;
    if (Keys & MK_SHIFT) s << ssShift;
    if (Keys & MK_CONTROL) s << ssCtrl;
    if (Keys & MK_LBUTTON) s << ssLeft;
    if (Keys & MK_RBUTTON) s << ssRight;
    if (Keys & MK_MBUTTON) s << ssMiddle;
    // Mouse messages carry no Alt flag: the key state the retrieved messages left says it.
    if (GetKeyState(VK_MENU) < 0) s << ssAlt;
    return s;
}

// ---- Entering and leaving ----------------------------------------------------------------------

void MouseMovedInto(TControl* Control) {
    if (Control == g_mouseControl) return;
    TControl* old = g_mouseControl;
    g_mouseControl = Control;
    if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
    // A CM_MOUSELEAVE handler may have moved things on; enter only if this is still the place.
    if (g_mouseControl == Control && Control) Control->Perform(CM_MOUSEENTER, 0, 0);
}

void MouseLeft(TControl* Control) {
    if (Control != g_mouseControl) return;  // the mouse already went on into another control
    g_mouseControl = nullptr;
    Control->Perform(CM_MOUSELEAVE, 0, 0);
}

void ForgetMouseControl(const TControl* Control) {
    if (g_mouseControl == Control) g_mouseControl = nullptr;
}

// ---- Buttons and moves ---------------------------------------------------------------------------

// A press takes the focus first (for a TabStop windowed control that can take it) and the mouse
// capture, so that the drag it starts reports here even outside the control. A left press marks
// the control clicked; the left release inside it then clicks, before MouseUp. A double click is
// DblClick, then MouseDown with ssDouble; its release is no click. The capture goes when the last
// button comes up; a capture taken away before that (WM_CAPTURECHANGED) ends the click too.
void TControl::WMMouseButton(TWMMouse& Message) {
    DefaultHandler(&Message);
    if (DragMouseMessage(this, Message)) return;
    ButtonMessage b = Classify(Message.Msg);
    // A dmAutomatic control's left press begins its drag and is no press of its own.
    if (b.button == mbLeft && b.press != Press::Up && dragMode_ == dmAutomatic &&
        !ComponentState().Contains(csDesigning)) {
        DragTracking::Begin(this, false, DefaultDragThreshold, ClientToScreen(TPoint(Message.XPos, Message.YPos)));
        return;
    }
    TShiftState shift = KeysToShiftState(Message.Keys);
    int x = Message.XPos, y = Message.YPos;
    if (b.press == Press::Up) {
        bool clicked = b.button == mbLeft && clicked_;
        if (b.button == mbLeft) clicked_ = false;
        if (!(Message.Keys & kAnyButton)) SetMouseCapture(false);
        if (clicked && x >= 0 && y >= 0 && x < width_ && y < height_) Click();
        MouseUp(b.button, shift, x, y);
        return;
    }
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->TabStop() && !w->Focused() && w->CanFocus())
        w->SetFocus();
    SetMouseCapture(true);
    if (b.press == Press::Double) {
        clicked_ = false;
        shift << ssDouble;
        if (b.button == mbLeft) DblClick();
    } else if (b.button == mbLeft) {
        clicked_ = true;
    }
    MouseDown(b.button, shift, x, y);
}

void TControl::WMMouseMove(TWMMouse& Message) {
    DefaultHandler(&Message);
    MouseMovedInto(this);
    if (DragMouseMessage(this, Message)) return;
    Application->HintMouseMessage(this, Message);
    MouseMove(KeysToShiftState(Message.Keys), Message.XPos, Message.YPos);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (onMouseDown_) onMouseDown_(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (onMouseMove_) onMouseMove_(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (onMouseUp_) onMouseUp_(this, Button, Shift, X, Y);
}

void TControl::Click() {
    if (onClick_) onClick_(this);
}

void TControl::DblClick() {
    if (onDblClick_) onDblClick_(this);
}

// ---- The wheel -----------------------------------------------------------------------------------

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool handled = false;
    if (onMouseWheel_) onMouseWheel_(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

// CM_MOUSEWHEEL carries WM_MOUSEWHEEL's parameters: the MK_ flags and the signed distance in
// wParam, the screen position in lParam. Not handled here, it goes on to the parent.
void TControl::CMMouseWheel(TMessage& Message) {
    TShiftState shift = KeysToShiftState(LOWORD(Message.WParam));
    int delta = static_cast<SHORT>(HIWORD(Message.WParam));
    TPoint pos(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(Message.LParam))),
               static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.LParam))));
    if (DoMouseWheel(shift, delta, pos)) {
        Message.Result = 1;
    } else if (parent_) {
        Message.Result = parent_->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
    } else {
        Message.Result = 0;
    }
}

}  // namespace vcl
