// TCustomForm and the keyboard: activation (OnActivate, OnDeactivate), the control that has the
// focus (ActiveControl), moving it (SetFocus, Tab), and the OnExit / OnEnter chain between the
// control the focus leaves and the one it enters.
#include "vcl/Forms.hpp"

namespace vcl {
namespace {

// Bumped by every focus change a form records: an OnExit or OnEnter handler that moves the focus
// elsewhere ends the chain that called it (the new move has run its own).
unsigned g_focusChanges = 0;

// The control and its parents up to the form are visible and enabled: it can be the form's
// ActiveControl even while the form itself is not shown yet.
bool CanFocusOnForm(const TWinControl* Control, const TCustomForm* Form) {
    for (const TControl* c = Control; c && c != Form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

// Offers a dialog key to every visible, enabled control inside Parent, depth first; true when one
// took it (set its Result).
bool OfferDialogKey(TWinControl* Parent, TWMKey& Message) {
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        if (!c->Visible() || !c->Enabled()) continue;
        if (c->Perform(CM_DIALOGKEY, Message.CharCode, Message.KeyData) != 0) return true;
        if (auto* w = dynamic_cast<TWinControl*>(c); w && OfferDialogKey(w, Message)) return true;
    }
    return false;
}

}  // namespace

// The form becomes active: it falls back to the first TabStop control when it has no
// ActiveControl, raises OnActivate, then gives the focus to ActiveControl (or itself), which runs
// that control's OnEnter.
void TCustomForm::WMActivate(TWMActivate& Message) {
    bool activating = Message.Active != WA_INACTIVE;
    if (activating == active_) return;
    active_ = activating;
    if (activating) {
        Screen->activeForm_ = this;
        if (!activeControl_ && !ComponentState().Contains(csDesigning)) {
            activeControl_ = FindNextControl(nullptr, true, true, false);
            if (activeControl_) activeControl_->FreeNotification(this);
        }
        Activate();
        if (active_) SetWindowFocus();
    } else {
        if (Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
        Deactivate();
    }
}

void TCustomForm::Activate() {
    if (onActivate_ && !ComponentState().Contains(csDestroying)) onActivate_(this);
}

void TCustomForm::Deactivate() {
    if (onDeactivate_ && !ComponentState().Contains(csDestroying)) onDeactivate_(this);
}

void TCustomForm::SetWindowFocus() {
    HWND target = activeControl_ && activeControl_->CanFocus() ? activeControl_->Handle() : Handle();
    if (GetFocus() != target) ::vcl::SetFocus(target);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (Control == activeControl_) return;
    bool loading = ComponentState().Contains(csLoading);
    if (Control && !(Control != this && GetParentForm(Control) == this && (loading || CanFocusOnForm(Control, this))))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    activeControl_ = Control;
    if (Control) Control->FreeNotification(this);
    if (!loading && active_) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
    bool wasActive = active_;
    SetActiveControl(Control);
    if (!wasActive) SetFocus();
}

void TCustomForm::SetFocus() {
    if (active_) return;
    if (!Visible() || !Enabled()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    SetWindowFocus();
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    if (Removing && focusedControl_ && Control->ContainsControl(focusedControl_)) focusedControl_ = Control->Parent();
    if (activeControl_ && Control->ContainsControl(activeControl_)) SetActiveControl(nullptr);
}

// OnExit of the controls the focus leaves, from the old control up to (not including) the one
// that holds both, then OnEnter of the ones it enters, from there down to Control.
void TCustomForm::SetFocusedControl(TWinControl* Control) {
    if (ComponentState().Contains(csDestroying)) return;
    unsigned change = ++g_focusChanges;
    activeControl_ = Control != this ? Control : nullptr;
    if (activeControl_) activeControl_->FreeNotification(this);
    Screen->activeForm_ = this;
    if (!focusedControl_) focusedControl_ = this;
    while (focusedControl_ && !focusedControl_->ContainsControl(Control)) {
        TWinControl* leaving = focusedControl_;
        focusedControl_ = leaving->Parent();
        leaving->Perform(CM_EXIT, 0, 0);
        if (g_focusChanges != change) return;
    }
    if (!focusedControl_) focusedControl_ = this;
    while (focusedControl_ != Control) {
        TWinControl* entering = Control;
        while (entering->Parent() != focusedControl_) entering = entering->Parent();
        focusedControl_ = entering;
        entering->Perform(CM_ENTER, 0, 0);
        if (g_focusChanges != change) return;
    }
}

void TCustomForm::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) next->SetFocus();
}

// Tab and Shift+Tab, without Alt or Ctrl, move the focus through the tab order.
void TCustomForm::CMDialogKey(TWMKey& Message) {
    TShiftState shift = KeyDataToShiftState(Message.KeyData);
    if (Message.CharCode == VK_TAB && !shift.Contains(ssAlt) && !shift.Contains(ssCtrl)) {
        SelectNext(activeControl_, !shift.Contains(ssShift), true);
        Message.Result = 1;
        return;
    }
    // Other dialog keys (Enter, Escape, accelerators) go to the form's controls until one takes it.
    Message.Result = OfferDialogKey(this, Message) ? 1 : 0;
}

}  // namespace vcl
