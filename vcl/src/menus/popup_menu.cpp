// TMenu and TPopupMenu: the tree's root, and opening it at a point.
#include <iterator>

#include "menus/menu_tracking.hpp"
#include "vcl/Menus.hpp"

namespace vcl {
namespace {
const char* const kPopupAlignmentNames[] = {"paLeft", "paRight", "paCenter"};
}

// The count comes from the array, so it follows when a name is added.
const TTypeInfo TypeInfoTPopupAlignment{TTypeKind::tkEnumeration, "TPopupAlignment", TOrdType::otUByte,
                                        kPopupAlignmentNames, static_cast<int>(std::size(kPopupAlignmentNames))};

// The null stands where TPopupMenu passes its creating function: this class gives none.
TClass TMenu::StaticClass() {
    static const TMetaClass meta{"TMenu", &TComponent::StaticClass, "Menus", nullptr};
    return &meta;
}

// The root item is made with the menu as its owner and gets a pointer back to it.
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(this)) { items_->menu_ = this; }

// Reports the root item's children as the menu's own, so the root itself does not appear among
// them.
void TMenu::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
    items_->GetChildren(Proc, Root);
}

TClass TPopupMenu::StaticClass() {
    using C = TPopupMenu;
    static const TMetaClass meta{
        "TPopupMenu", &TMenu::StaticClass, "Menus",
        [](TComponent* owner) -> TComponent* { return new TPopupMenu(owner); },
        {
            OrdProperty<&C::Alignment, &C::SetAlignment>("Alignment", &TypeInfoTPopupAlignment, paLeft),
            OrdProperty<&C::AutoPopup, &C::SetAutoPopup>("AutoPopup", &TypeInfoBoolean, true),
            EventProperty<&C::onPopup_>("OnPopup", &TypeInfoTNotifyEvent),
        }};
    return &meta;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
    popupComponent_ = Value;
    // Asks for a Notification when that component is destroyed, so that popupComponent_ can be
    // cleared and not left dangling.
    if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    // The inherited handling runs for every component; only the removal of the remembered one
    // matters here.
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupComponent_) popupComponent_ = nullptr;
}

void TPopupMenu::DoPopup(TObject* Sender) {
    if (onPopup_) onPopup_(Sender);
}

void TPopupMenu::Popup(int X, int Y) {
    // The event comes before the menu is measured, so a handler can still show, hide or change
    // items for this opening.
    DoPopup(this);
    // The menu is closed when tracking returns; only then does the chosen item run.
    TMenuItem* chosen = menus::TrackPopupMenu(*Items(), X, Y, Alignment());
    if (chosen) chosen->Click();
}

}  // namespace vcl
