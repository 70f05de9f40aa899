// TWinControl and the keyboard focus: whether a control can take it, taking it through its form,
// the tab order that Tab follows, and OnEnter / OnExit as the form moves the focus.
#include "vcl/Controls.hpp"
#include "vcl/Forms.hpp"

namespace vcl {

bool TWinControl::ContainsControl(const TControl* Control) const {
    for (const TControl* c = Control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm(const_cast<TWinControl*>(this));
    if (!form) return false;
    for (const TControl* c = this; c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return form->Visible() && form->Enabled();
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

// The form decides: it records the control as its ActiveControl and gives it the window system's
// focus (activating the form first when it is not active).
void TWinControl::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    GetParentForm(this)->FocusControl(this);
}

void TWinControl::RemoveFocus(bool Removing) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this) form->DefocusControl(this, Removing);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    for (TWinControl* w : tabList_) {
        if (w->TabStop()) List.push_back(w);
        w->GetTabOrderList(List);
    }
}

// Walks the tab order round from CurControl (from the end, so that the first control comes first,
// when CurControl is not in it) and stops at the first control that fits, or after a full turn.
TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int count = static_cast<int>(list.size());
    int start = -1;
    for (int i = 0; i < count; ++i)
        if (list[static_cast<std::size_t>(i)] == CurControl) start = i;
    if (start < 0) start = GoForward ? count - 1 : 0;
    int i = start;
    do {
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* c = list[static_cast<std::size_t>(i)];
        if (c->CanFocus() && (!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this)) return c;
    } while (i != start);
    return nullptr;
}

// The window system moved its focus here: the form runs the OnExit / OnEnter chain.
void TWinControl::WMSetFocus(TWMSetFocus& Message) {
    DefaultHandler(&Message);
    if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TWMKillFocus& Message) { DefaultHandler(&Message); }

void TWinControl::CMEnter(TMessage& /*Message*/) { DoEnter(); }
void TWinControl::CMExit(TMessage& /*Message*/) { DoExit(); }

void TWinControl::DoEnter() {
    if (onEnter_) onEnter_(this);
}

void TWinControl::DoExit() {
    if (onExit_) onExit_(this);
}

}  // namespace vcl
