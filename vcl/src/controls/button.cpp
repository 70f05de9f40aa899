// Push buttons.
#include "controls/bevel.hpp"
#include "controls/caption_text.hpp"
#include "controls/published.hpp"
#include "vcl/StdCtrls.hpp"

namespace vcl {
namespace {

constexpr LONG kAltDown = 0x20000000;  // bit 29 of a key message's data

// The button that has the focus on the form, if a button has it.
TButton* FocusedButton(TControl* Control) {
    TCustomForm* form = GetParentForm(Control);
    return form ? dynamic_cast<TButton*>(form->ActiveControl()) : nullptr;
}

}  // namespace

TClass TButton::StaticClass() {
    using C = TButton;
    // Built on the first call and kept. The defaults listed here must agree with the state a new
    // button starts in, because IsDefaultPropValue compares against them: TabStop is true here and
    // the constructor sets it to true.
    static const TMetaClass meta{
        "TButton", &TCustomControl::StaticClass, "StdCtrls", [](TComponent* owner) -> TComponent* { return new TButton(owner); },
        controls::PublishedList(
            TCustomControl::StaticClass(),
            {
                OrdProperty<&C::Cancel, &C::SetCancel>("Cancel", &TypeInfoBoolean, false),
                OrdProperty<&C::Default, &C::SetDefault>("Default", &TypeInfoBoolean, false),
                OrdProperty<&C::ModalResult, &C::SetModalResult>("ModalResult", &TypeInfoInteger, mrNone),
                OrdProperty<&C::TabStop, &C::SetTabStop>("TabStop", &TypeInfoBoolean, true),
            },
            {"Cancel", "Caption", "Default", "DragCursor", "DragMode", "Enabled", "Font", "ModalResult", "ParentFont",
             "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible", "OnClick", "OnDragDrop",
             "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
             "OnMouseMove", "OnMouseUp", "OnStartDrag"})};
    return &meta;
}

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(Left(), Top(), 75, 25);
    SetTabStop(true);
}

void TButton::SetDefault(bool Value) {
    if (Value == default_) return;
    default_ = Value;
    Invalidate();
}

void TButton::Click() {
    // The form's result is set before the inherited Click, so whatever that runs finds it in place
    // and may still replace it. With mrNone the form is left alone.
    if (modalResult_ != mrNone)
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
    TCustomControl::Click();
}

void TButton::SetPressed(bool Value) {
    // The early return saves a repaint on mouse moves that do not change the look.
    if (Value == pressed_) return;
    pressed_ = Value;
    Repaint();
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        mouseDown_ = true;
        SetPressed(true);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

// While the left button is held the button looks pushed only with the pointer over it.
void TButton::MouseMove(TShiftState Shift, int X, int Y) {
    // mouseDown_ stays true while the pointer is outside, so coming back pushes the button in
    // again. The right and bottom limits are exclusive: on a button 75 wide, X counts from 0 to
    // 74.
    if (mouseDown_) SetPressed(X >= 0 && Y >= 0 && X < Width() && Y < Height());
    TCustomControl::MouseMove(Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        mouseDown_ = false;
        SetPressed(false);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButton::KeyDown(WORD& Key, TShiftState Shift) {
    // A held key repeats its message; spaceDown_ lets only the first one act.
    if (Key == VK_SPACE && !spaceDown_) {
        spaceDown_ = true;
        SetPressed(true);
    }
    TCustomControl::KeyDown(Key, Shift);
}

void TButton::KeyUp(WORD& Key, TShiftState Shift) {
    // Decided before the flag is cleared and before the inherited KeyUp, which gets Key by
    // reference and may change it. Click comes last, when the button is already drawn as released.
    const bool press = Key == VK_SPACE && spaceDown_;
    if (Key == VK_SPACE) {
        spaceDown_ = false;
        SetPressed(false);
    }
    TCustomControl::KeyUp(Key, Shift);
    if (press) Click();
}

void TButton::DoEnter() {
    TCustomControl::DoEnter();
    Invalidate();
}

void TButton::DoExit() {
    // Forgetting the space press here means that a release arriving after the focus has left does
    // not click.
    spaceDown_ = false;
    SetPressed(false);
    TCustomControl::DoExit();
    Invalidate();
}

void TButton::WMLButtonDblClk(TWMMouse& Message) {
    // The second press of a fast pair arrives as a double-click message in place of a button-down.
    // Turned back into one, it is handled like any other press.
    Message.Msg = WM_LBUTTONDOWN;
    WMMouseButton(Message);
}

// Enter presses the focused button, else the form's Default one; Escape the Cancel one; Alt+the
// accelerator this one.
void TButton::CMDialogKey(TWMKey& Message) {
    bool press = false;
    // With Alt down only the accelerator is tried, so Alt+Enter and Alt+Escape do not reach the
    // branches below.
    if (Message.KeyData & kAltDown) {
        press = controls::IsAccelerator(Message.CharCode, Caption());
    } else if (Message.CharCode == VK_RETURN) {
        TButton* focused = FocusedButton(this);
        // A focused button takes Enter away from the Default one; default_ counts only while no
        // button has the focus.
        press = focused ? focused == this : default_;
    } else if (Message.CharCode == VK_ESCAPE) {
        press = cancel_;
    }
    // A hidden or disabled button does not take the key but passes it to the inherited dispatch.
    if (press && Visible() && Enabled()) {
        Click();
        Message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(&Message);
}

// The button face with its caption centred; the button that Enter would press has a black frame
// round its edge, and the focused one a focus rectangle inside it.
void TButton::Paint() {
    TCanvas* window = Canvas();
    // This must come before PaintBuffered, which gives its buffer the font that the target has at
    // that moment.
    window->SetFont(Font());
    TButton* focused = FocusedButton(this);
    const bool isFocused = Focused();
    const bool active = focused ? focused == this : default_;
    controls::PaintBuffered(window, Width(), Height(), [&](TCanvas* c) {
        TRect r(0, 0, Width(), Height());
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(r);
        if (active) controls::Frame3D(c, r, cl3DDkShadow, cl3DDkShadow, 1);
        controls::DrawButtonEdge(c, r, pressed_);
        const controls::CaptionText caption = controls::ParseCaption(Caption());
        const TSize extent = c->TextExtent(caption.text);
        int x = (Width() - extent.cx) / 2, y = (Height() - extent.cy) / 2;
        if (pressed_) ++x, ++y;
        c->Brush()->SetStyle(bsClear);
        if (!Enabled()) {
            // A highlight copy one pixel down and right goes under the shadow-coloured text, which
            // makes a disabled caption look engraved.
            c->Font()->SetColor(clBtnHighlight);
            controls::DrawCaption(c, x + 1, y + 1, caption);
            c->Font()->SetColor(clBtnShadow);
        }
        controls::DrawCaption(c, x, y, caption);
        // The focus rectangle inverts the pixels it finds, so it has to follow everything else.
        if (isFocused) controls::DrawFocusRect(c, TRect(4, 4, Width() - 4, Height() - 4));
    });
}

}  // namespace vcl
