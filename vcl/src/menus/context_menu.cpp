// A control's context menu: WM_CONTEXTMENU (a right click, Shift+F10, the Menu key) opens the
// control's PopupMenu when it has AutoPopup, at the point of the click, or at the pointer when
// the keyboard asked. A control without one leaves the message to its window's default, which
// passes it to the parent: a control inside a panel shows the panel's menu.
#include "menus/context_menu.hpp"

#include "vcl/Menus.hpp"

namespace vcl {

POINT menus::ContextMenuPoint(const TMessage& Message) {
    POINT at{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(Message.LParam))),
             static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.LParam)))};
    if (at.x == -1 && at.y == -1) GetCursorPos(&at);
    return at;
}

void TControl::WMContextMenu(TMessage& Message) {
    TPopupMenu* menu = PopupMenu();
    if (!menu || !menu->AutoPopup()) {
        DefaultHandler(&Message);
        return;
    }
    const POINT at = menus::ContextMenuPoint(Message);
    menu->SetPopupComponent(this);
    Message.Result = 1;
    menu->Popup(at.x, at.y);
}

}  // namespace vcl
