// TMenuItem: one entry of a menu, and the tree of its sub-items.
#include <algorithm>
#include <iterator>

#include "vcl/Menus.hpp"
#include <strings.h>

#include <string>

namespace vcl {

const TTypeInfo TypeInfoTShortCut{TTypeKind::tkInteger, "TShortCut", TOrdType::otUWord};

TClass TMenuItem::StaticClass() {
    using C = TMenuItem;
    static const TMetaClass meta{
        "TMenuItem", &TComponent::StaticClass, "Menus",
        [](TComponent* owner) -> TComponent* { return new TMenuItem(owner); },
        {
            StrProperty<&C::Caption, &C::SetCaption>("Caption"),
            OrdProperty<&C::Checked, &C::SetChecked>("Checked", &TypeInfoBoolean, false),
            OrdProperty<&C::Default, &C::SetDefault>("Default", &TypeInfoBoolean, false),
            OrdProperty<&C::Enabled, &C::SetEnabled>("Enabled", &TypeInfoBoolean, true),
            OrdProperty<&C::GroupIndex, &C::SetGroupIndex>("GroupIndex", &TypeInfoByte, 0),
            StrProperty<&C::Hint, &C::SetHint>("Hint"),
            OrdProperty<&C::RadioItem, &C::SetRadioItem>("RadioItem", &TypeInfoBoolean, false),
            OrdProperty<&C::ShortCut, &C::SetShortCut>("ShortCut", &TypeInfoTShortCut, scNone),
            OrdProperty<&C::Visible, &C::SetVisible>("Visible", &TypeInfoBoolean, true),
            EventProperty<&C::onClick_>("OnClick", &TypeInfoTNotifyEvent),
        }};
    return &meta;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Unlinks itself from its parent first, so the parent's list never holds a deleted item.
TMenuItem::~TMenuItem() {
    if (parent_) parent_->Remove(this);
    // The sub-items go with the item, whoever owns them.
    while (!items_.empty()) {
        // The sub-item is taken off the list and its parent_ cleared before the delete; otherwise
        // its destructor would call Remove here, which throws for an item no longer listed.
        TMenuItem* last = items_.back();
        items_.pop_back();
        last->parent_ = nullptr;
        delete last;
    }
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EMenuError("Menu index out of bounds (" + std::to_string(Index) + ")");
    return items_[static_cast<std::size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TMenuItem::MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// Every check comes before the first change, so a throw leaves both items as they were. A null
// Item is ignored, and an Index equal to Count() appends.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->parent_) throw EMenuError("Menu inserted twice");
    // The walk starts at this item and goes up to the root, so it refuses the item itself as well
    // as any ancestor: with B inside A, B.Add(A) throws.
    for (const TMenuItem* up = this; up; up = up->parent_)
        if (up == Item) throw EMenuError("A menu item cannot contain itself");
    if (Index < 0 || Index > Count())
        throw EMenuError("Menu index out of bounds (" + std::to_string(Index) + ")");
    items_.insert(items_.begin() + Index, Item);
    Item->parent_ = this;
    // A radio item checked before it came here keeps the rule: the last one checked wins.
    if (Item->radioItem_ && Item->checked_) Item->SetChecked(true);
}

// Only unlinks: the item is not freed and may be inserted elsewhere. A null Item throws as well,
// since Insert never lists one.
void TMenuItem::Remove(TMenuItem* Item) {
    int i = IndexOf(Item);
    if (i < 0) throw EMenuError("Sub-menu is not in menu");
    items_.erase(items_.begin() + i);
    Item->parent_ = nullptr;
}

// The item is detached but not destroyed, and a bad Index throws from Items.
void TMenuItem::Delete(int Index) { Remove(Items(Index)); }

// Marks and case are ignored on both sides, so "open" finds "&Open". Only direct sub-items are
// searched, and the first match wins.
TMenuItem* TMenuItem::Find(const AnsiString& ACaption) const {
    const AnsiString wanted = StripHotkey(ACaption);
    for (TMenuItem* item : items_)
        if (strcasecmp(StripHotkey(item->caption_).c_str(), wanted.c_str()) == 0) return item;
    return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* top = this;
    while (top->parent_) top = top->parent_;
    // Only the root's menu_ counts; it is null for a tree that hangs on no menu.
    return top->menu_;
}

void TMenuItem::SetChecked(bool Value) {
    checked_ = Value;
    // Unchecking leaves the siblings alone, so a radio group may have no checked item. Without a
    // parent there is no group yet; Insert applies the rule later.
    if (!Value || !radioItem_ || !parent_) return;
    for (TMenuItem* sibling : parent_->items_)
        if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->checked_ = false;
}

void TMenuItem::SetRadioItem(bool Value) {
    radioItem_ = Value;
    if (Value && checked_) SetChecked(true);
}

// A checked radio item that changes group wins there: if A is checked in group 1 and B moves in
// checked from group 2, A is unchecked.
void TMenuItem::SetGroupIndex(unsigned char Value) {
    groupIndex_ = Value;
    if (radioItem_ && checked_) SetChecked(true);
}

void TMenuItem::Click() {
    if (onClick_) onClick_(this);
}

TComponent* TMenuItem::GetParentComponent() const {
    // A top-level item's parent_ is the menu's own root item, so the menu is reported in its
    // place; SetParentComponent maps it back through Items().
    if (parent_ && parent_->menu_) return parent_->menu_;
    return parent_;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    // Detached first because Insert refuses an item that still has a parent. A Value that is null
    // or neither a menu nor a menu item leaves it detached.
    if (parent_) parent_->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(Value)) menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value)) item->Add(this);
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
    // Sub-items with another owner are passed over, though they remain in the menu.
    for (TMenuItem* item : items_)
        if (item->Owner() == Root) Proc(item);
}

}  // namespace vcl
