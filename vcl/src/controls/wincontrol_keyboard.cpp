// TWinControl and the keyboard. A key message reaches the focused control's window; a shortcut of
// a popup menu runs its item (menus/shortcut_keys.cpp); Tab, Enter,
// Escape and Alt+key go to the form as a dialog key (CM_DIALOGKEY) unless the control asks for them; otherwise a form with
// KeyPreview sees the key first, and a handler that sets the key to 0 ends its way there.
#include "vcl/Controls.hpp"
#include "vcl/Forms.hpp"

namespace vcl {
namespace {
constexpr LONG kAltDown = 0x20000000;  // bit 29 of the key data
}

TShiftState KeyDataToShiftState(LONG KeyData) {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s << ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s << ssCtrl;
    if (KeyData & kAltDown) s << ssAlt;
    return s;
}

// Tab, Enter, Escape and Alt+key are the form's (focus, default and cancel buttons, accelerators)
// unless the control wants them.
bool TWinControl::DoDialogKey(TWMKey& Message) {
    const WORD key = Message.CharCode;
    if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE && !(Message.KeyData & kAltDown)) return false;
    if (Perform(CM_WANTSPECIALKEY, Message.CharCode, Message.KeyData) != 0) return false;
    const LRESULT wants = Perform(WM_GETDLGCODE, 0, 0);
    if ((wants & DLGC_WANTALLKEYS) || (key == VK_TAB && (wants & DLGC_WANTTAB))) return false;
    TCustomForm* form = GetParentForm(this);
    return form && form->Perform(CM_DIALOGKEY, Message.CharCode, Message.KeyData) != 0;
}

// Asked by the message loop before it translates a key: 1 when a menu's shortcut or the form, as
// a dialog key, took it.
void TWinControl::CNKeyDown(TWMKey& Message) { Message.Result = IsMenuKey(Message) || DoDialogKey(Message) ? 1 : 0; }

bool TWinControl::DoKeyDown(TWMKey& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && static_cast<TWinControl*>(form)->DoKeyDown(Message))
        return true;
    WORD key = Message.CharCode;
    KeyDown(key, KeyDataToShiftState(Message.KeyData));
    Message.CharCode = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TWMKey& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && static_cast<TWinControl*>(form)->DoKeyUp(Message))
        return true;
    WORD key = Message.CharCode;
    KeyUp(key, KeyDataToShiftState(Message.KeyData));
    Message.CharCode = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TWMKey& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && static_cast<TWinControl*>(form)->DoKeyPress(Message))
        return true;
    char key = static_cast<char>(Message.CharCode);
    KeyPress(key);
    Message.CharCode = static_cast<unsigned char>(key);
    return key == 0;
}

void TWinControl::WMKeyDown(TWMKey& Message) {
    if (DoDialogKey(Message) || DoKeyDown(Message)) return;
    DefaultHandler(&Message);
}

void TWinControl::WMKeyUp(TWMKey& Message) {
    if (DoKeyUp(Message)) return;
    DefaultHandler(&Message);
}

void TWinControl::WMChar(TWMKey& Message) {
    if (DoKeyPress(Message)) return;
    DefaultHandler(&Message);
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
    if (onKeyDown_) onKeyDown_(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
    if (onKeyUp_) onKeyUp_(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (onKeyPress_) onKeyPress_(this, Key);
}

}  // namespace vcl
