// Shortcut keys of popup menus. Before the message loop translates a key it offers it to the
// focused control (CN_KEYDOWN); the popup menus of that control and of each of its parents are
// asked in turn, so a form's own PopupMenu holds shortcuts for all of it and a control's menu
// takes precedence over its parents'. An item found runs its Click; the menu does not open.
#include "vcl/Menus.hpp"

namespace vcl {
namespace {

// The enabled, visible item under `item` (not itself) whose ShortCut is `key`; items under a
// disabled or hidden item cannot be reached from the menu, so their shortcuts do not work either.
TMenuItem* FindShortCut(const TMenuItem* item, TShortCut key) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* child = item->Items(i);
        if (!child->Enabled() || !child->Visible() || child->IsLine()) continue;
        if (child->ShortCut() == key) return child;
        if (TMenuItem* found = FindShortCut(child, key)) return found;
    }
    return nullptr;
}

}  // namespace

bool TMenu::IsShortCut(TWMKey& Message) {
    const TShortCut key = ShortCut(Message.CharCode, KeyDataToShiftState(Message.KeyData));
    if (key == scNone) return false;
    TMenuItem* item = FindShortCut(Items(), key);
    if (!item) return false;
    item->Click();
    return true;
}

bool TWinControl::IsMenuKey(TWMKey& Message) {
    for (TWinControl* control = this; control; control = control->Parent()) {
        TPopupMenu* menu = control->PopupMenu();
        if (menu && menu->IsShortCut(Message)) return true;
    }
    return false;
}

}  // namespace vcl
