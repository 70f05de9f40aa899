// Menus: popup menus and their items. A menu's Items is a tree of TMenuItem; a form file writes
// the items as child objects of the menu (and of their parent items), ShortCut as its integer.
// TPopupMenu::Popup opens the menu at a point of the screen and runs it until it closes; a right
// click on a control whose PopupMenu has AutoPopup, or Shift+F10 or the Menu key on the focused
// control, opens it at the pointer. An item's ShortCut runs it, open or not, while the focus is
// in the control that names the menu or in one of its children.
#pragma once

#include <utility>
#include <vector>

#include "vcl/Classes.hpp"
#include "vcl/Controls.hpp"

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

// A menu item put where it cannot go (into a second menu, into itself), or an index outside a
// menu's items.
VCL_DECLARE_EXCEPTION(EMenuError, Exception);

// A key with its modifiers in one word: the virtual-key code in the low byte, scShift, scCtrl
// and scAlt above it.
using TShortCut = unsigned short;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

TShortCut ShortCut(WORD Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift);
// "Ctrl+S", "Shift+Del", "F5"; empty for scNone or a key without a name.
AnsiString ShortCutToText(TShortCut ShortCut);
// The reverse; scNone when the text names no shortcut.
TShortCut TextToShortCut(const AnsiString& Text);

// The caption's accelerator: the character after a single '&' ("&Save": 's'), lower-cased;
// 0 when there is none ("&&" is a literal ampersand).
char GetHotkey(const AnsiString& Caption);
// The caption as shown, without its '&' marks ("Save &As..." gives "Save As...").
AnsiString StripHotkey(const AnsiString& Caption);

class TMenu;

class TMenuItem : public TComponent {
    VCL_DECLARE_CLASS(TMenuItem, TComponent)

public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    // "-" makes the item a separator line.
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& Value) { caption_ = Value; }
    bool IsLine() const { return caption_ == "-"; }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut Value) { shortCut_ = Value; }
    // Checking a RadioItem unchecks the other radio items of its GroupIndex among its siblings.
    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool Value);
    unsigned char GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(unsigned char Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value) { enabled_ = Value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value) { visible_ = Value; }
    // The default item is drawn in bold.
    bool Default() const { return default_; }
    void SetDefault(bool Value) { default_ = Value; }
    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& Value) { hint_ = Value; }

    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent Value) { onClick_ = std::move(Value); }
    // Runs OnClick.
    virtual void Click();

    // The sub-items. The item keeps them; destroying it destroys them.
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int Index) const;
    TMenuItem* Parent() const { return parent_; }
    int MenuIndex() const;
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    void Remove(TMenuItem* Item);
    void Delete(int Index);
    int IndexOf(const TMenuItem* Item) const;
    // The sub-item whose caption, without '&' marks, is Caption (case-insensitive); null if none.
    TMenuItem* Find(const AnsiString& ACaption) const;
    // The menu whose Items this item is or lies under; null for an item in no menu.
    TMenu* GetParentMenu() const;

    // Form files: an item is written inside its parent item or menu.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

private:
    friend class TMenu;
    AnsiString caption_;
    AnsiString hint_;
    TShortCut shortCut_ = scNone;
    bool checked_ = false;
    bool radioItem_ = false;
    unsigned char groupIndex_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    bool default_ = false;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;  // set on a menu's own Items
    std::vector<TMenuItem*> items_;
    TNotifyEvent onClick_;
};

class TMenu : public TComponent {
    VCL_DECLARE_CLASS(TMenu, TComponent)

public:
    explicit TMenu(TComponent* AOwner);
    // The root of the tree; its sub-items are the menu's items.
    TMenuItem* Items() const { return items_; }
    // A key that is some item's ShortCut (with the Shift and Ctrl held and Alt as the key data
    // says) runs that item's Click, when the item and every item above it are enabled and
    // visible; true when one ran. The menu need not be open.
    virtual bool IsShortCut(TWMKey& Message);
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

private:
    TMenuItem* items_;
};

enum TPopupAlignment { paLeft, paRight, paCenter };
extern const TTypeInfo TypeInfoTPopupAlignment;

class TPopupMenu : public TMenu {
    VCL_DECLARE_CLASS(TPopupMenu, TMenu)

public:
    explicit TPopupMenu(TComponent* AOwner);

    // Where the menu stands against the point it opens at: its left edge there (paLeft), its
    // right edge (paRight), or centred on it.
    TPopupAlignment Alignment() const { return alignment_; }
    void SetAlignment(TPopupAlignment Value) { alignment_ = Value; }
    // Whether a right click (Shift+F10, the Menu key) on a control that names the menu opens it.
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool Value) { autoPopup_ = Value; }
    // The control the menu was last opened for.
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* Value);

    // Runs before the menu opens, while its items may still be changed.
    const TNotifyEvent& OnPopup() const { return onPopup_; }
    void SetOnPopup(TNotifyEvent Value) { onPopup_ = std::move(Value); }

    // Opens the menu at (X, Y) on the screen and runs it until it closes. The menu closes before
    // the chosen item's OnClick runs; Popup returns after that.
    virtual void Popup(int X, int Y);

protected:
    virtual void DoPopup(TObject* Sender);
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TPopupAlignment alignment_ = paLeft;
    bool autoPopup_ = true;
    TComponent* popupComponent_ = nullptr;
    TNotifyEvent onPopup_;
};

}  // namespace vcl
#pragma GCC visibility pop
