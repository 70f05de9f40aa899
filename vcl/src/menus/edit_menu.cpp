// The menu a TEdit opens on a right click (Shift+F10, the Menu key) when the program gave it no
// PopupMenu, as the Win32 edit control has its own: Undo, Cut, Copy, Paste, Delete and Select All,
// each enabled only when it would do something. A command runs after the menu has closed.
#include "menus/context_menu.hpp"
#include "vcl/Menus.hpp"
#include "vcl/StdCtrls.hpp"

namespace vcl {

void TEdit::WMContextMenu(TMessage& Message) {
    if (PopupMenu()) {
        TControl::WMContextMenu(Message);
        return;
    }
    const POINT at = menus::ContextMenuPoint(Message);
    if (CanFocus() && !Focused()) SetFocus();

    const bool selected = SelLength() > 0, changeable = !readOnly_;
    const bool all = selected && SelLength() == static_cast<int>(text_.size());
    TPopupMenu menu(nullptr);
    auto add = [&](const char* caption, bool enabled, void (TEdit::*command)()) {
        auto* item = new TMenuItem(&menu);
        item->SetCaption(caption);
        item->SetEnabled(enabled);
        if (command) item->SetOnClick([this, command](TObject*) { (this->*command)(); });
        menu.Items()->Add(item);
    };
    add("&Undo", changeable && CanUndo(), &TEdit::Undo);
    add("-", true, nullptr);
    add("Cu&t", changeable && selected && !passwordChar_, &TEdit::CutToClipboard);
    add("&Copy", selected && !passwordChar_, &TEdit::CopyToClipboard);
    add("&Paste", changeable && IsClipboardFormatAvailable(CF_TEXT), &TEdit::PasteFromClipboard);
    add("&Delete", changeable && selected, &TEdit::ClearSelection);
    add("-", true, nullptr);
    add("Select &All", !text_.empty() && !all, &TEdit::SelectAll);
    menu.SetPopupComponent(this);
    Message.Result = 1;
    menu.Popup(at.x, at.y);
}

}  // namespace vcl
