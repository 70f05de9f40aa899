// Check boxes.
#include "controls/bevel.hpp"
#include "controls/caption_text.hpp"
#include "controls/published.hpp"
#include "vcl/StdCtrls.hpp"

namespace vcl {
namespace {

constexpr LONG kAltDown = 0x20000000;  // bit 29 of a key message's data
constexpr int kBoxSize = 13;
constexpr int kCaptionGap = 4;  // between the box and the caption

const char* const kCheckBoxStateNames[] = {"cbUnchecked", "cbChecked", "cbGrayed"};

// The tick inside the box's 9 x 9 interior at (x, y): a three-pixel-thick stroke down to the right
// for three columns, then up to the right for four.
void DrawTick(TCanvas* c, int x, int y, TColor Color) {
    static const int kBottoms[] = {6, 7, 8, 7, 6, 5, 4};
    for (int i = 0; i < 7; ++i)
        for (int t = 0; t < 3; ++t) c->SetPixel(x + 1 + i, y + kBottoms[i] - t, Color);
}

}  // namespace

const TTypeInfo TypeInfoTCheckBoxState{TTypeKind::tkEnumeration, "TCheckBoxState", TOrdType::otUByte,
                                       kCheckBoxStateNames, 3};

TClass TCheckBox::StaticClass() {
    using C = TCheckBox;
    static const TMetaClass meta{
        "TCheckBox", &TCustomControl::StaticClass, "StdCtrls",
        [](TComponent* owner) -> TComponent* { return new TCheckBox(owner); },
        controls::PublishedList(
            TCustomControl::StaticClass(),
            {
                OrdProperty<&C::AllowGrayed, &C::SetAllowGrayed>("AllowGrayed", &TypeInfoBoolean, false),
                // State holds what Checked says; only one of them is written.
                OrdProperty<&C::Checked, &C::SetChecked>("Checked", &TypeInfoBoolean, false, true,
                                                         [](const TObject* o) { return static_cast<const C*>(o)->State() != cbGrayed; }),
                OrdProperty<&C::State, &C::SetState>("State", &TypeInfoTCheckBoxState, cbUnchecked, true,
                                                     [](const TObject* o) { return static_cast<const C*>(o)->State() == cbGrayed; }),
                OrdProperty<&C::TabStop, &C::SetTabStop>("TabStop", &TypeInfoBoolean, true),
            },
            {"AllowGrayed", "Caption", "Checked", "Color", "DragCursor", "DragMode", "Enabled", "Font", "ParentColor",
             "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "State", "TabOrder", "TabStop", "Visible",
             "OnClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress",
             "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"})};
    return &meta;
}

TCheckBox::TCheckBox(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(Left(), Top(), 97, 17);
    SetTabStop(true);
}

void TCheckBox::SetState(TCheckBoxState Value) {
    if (Value == state_) return;
    state_ = Value;
    Invalidate();
    if (!ComponentState().Contains(csLoading)) TCustomControl::Click();
}

void TCheckBox::Toggle() {
    switch (state_) {
        case cbUnchecked: SetState(allowGrayed_ ? cbGrayed : cbChecked); break;
        case cbChecked: SetState(cbUnchecked); break;
        case cbGrayed: SetState(cbChecked); break;
    }
}

// A click steps State, whose change raises OnClick.
void TCheckBox::Click() { Toggle(); }

// Space toggles at its release, as a button presses, and only when it went down here: a key-down
// that a KeyPreview form took (set to 0) never reaches the box, nor does one pressed elsewhere
// before the focus came.
void TCheckBox::KeyDown(WORD& Key, TShiftState Shift) {
    if (Key == VK_SPACE) spaceDown_ = true;
    TCustomControl::KeyDown(Key, Shift);
}

void TCheckBox::KeyUp(WORD& Key, TShiftState Shift) {
    const bool toggle = Key == VK_SPACE && spaceDown_;
    if (Key == VK_SPACE) spaceDown_ = false;
    TCustomControl::KeyUp(Key, Shift);
    if (toggle) Toggle();
}

void TCheckBox::DoEnter() {
    TCustomControl::DoEnter();
    Invalidate();
}

void TCheckBox::DoExit() {
    spaceDown_ = false;
    TCustomControl::DoExit();
    Invalidate();
}

void TCheckBox::WMLButtonDblClk(TWMMouse& Message) {
    Message.Msg = WM_LBUTTONDOWN;
    WMMouseButton(Message);
}

void TCheckBox::CMDialogKey(TWMKey& Message) {
    if ((Message.KeyData & kAltDown) && controls::IsAccelerator(Message.CharCode, Caption()) && CanFocus()) {
        SetFocus();
        Toggle();
        Message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(&Message);
}

// The sunken white box at the left, centred in the height, the caption beside it; the focused check
// box has a focus rectangle round its caption.
void TCheckBox::Paint() {
    TCanvas* window = Canvas();
    window->SetFont(Font());
    const bool isFocused = Focused();
    controls::PaintBuffered(window, Width(), Height(), [&](TCanvas* c) {
        c->Brush()->SetColor(Color());
        c->FillRect(TRect(0, 0, Width(), Height()));
        const int boxTop = (Height() - kBoxSize) / 2;
        TRect box(0, boxTop, kBoxSize, boxTop + kBoxSize);
        controls::DrawSunkenEdge(c, box);
        c->Brush()->SetColor(state_ == cbGrayed || !Enabled() ? clBtnFace : clWindow);
        c->FillRect(box);
        if (state_ != cbUnchecked) DrawTick(c, box.left, box.top, state_ == cbGrayed || !Enabled() ? clBtnShadow : clWindowText);

        const controls::CaptionText caption = controls::ParseCaption(Caption());
        const TSize extent = c->TextExtent(caption.text);
        const int x = kBoxSize + kCaptionGap, y = (Height() - extent.cy) / 2;
        c->Brush()->SetStyle(bsClear);
        if (!Enabled()) {
            c->Font()->SetColor(clBtnHighlight);
            controls::DrawCaption(c, x + 1, y + 1, caption);
            c->Font()->SetColor(clBtnShadow);
        }
        controls::DrawCaption(c, x, y, caption);
        if (isFocused && !caption.text.empty())
            controls::DrawFocusRect(c, TRect(x - 1, std::max(y - 1, 0), std::min(x + extent.cx + 1, Width()),
                                             std::min(y + extent.cy + 1, Height())));
    });
}

}  // namespace vcl
