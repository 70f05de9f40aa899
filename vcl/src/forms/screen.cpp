// TScreen: the display's size and resolution, the program-wide cursor and the standard cursor
// shapes, and which form and control have the keyboard.
#include "vcl/Forms.hpp"

namespace vcl {

TClass TScreen::StaticClass() {
    static const TMetaClass meta{"TScreen", &TComponent::StaticClass, "Forms", nullptr};
    return &meta;
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TWinControl* TScreen::ActiveControl() const { return activeForm_ ? activeForm_->ActiveControl() : nullptr; }

// The window under the mouse is asked again at once (WM_SETCURSOR), so the new shape shows without
// waiting for the mouse to move; with crDefault it goes back to the controls' own.
void TScreen::SetCursor(TCursor Value) {
    cursor_ = Value;
    POINT p;
    if (!GetCursorPos(&p)) return;
    if (HWND under = WindowFromPoint(p))
        SendMessageA(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

// The shapes the window system has. The drag shapes have no standard cursor of their own: a drag
// shows the arrow, a refused drop the "no" sign; the splitters show their resize arrows.
HCURSOR TScreen::Cursors(TCursor Index) const {
    LPCSTR id;
    switch (Index) {
    case crNone: return nullptr;  // no pointer at all
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE: id = IDC_SIZEWE; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    case crUpArrow: id = IDC_UPARROW; break;
    case crHourGlass: id = IDC_WAIT; break;
    case crSQLWait: id = IDC_WAIT; break;
    case crNoDrop: id = IDC_NO; break;
    case crHSplit: id = IDC_SIZEWE; break;
    case crVSplit: id = IDC_SIZENS; break;
    case crNo: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    default: id = IDC_ARROW; break;  // crDefault, crArrow, crDrag, crMultiDrag, unknown values
    }
    return LoadCursorA(nullptr, id);
}

}  // namespace vcl
