// Labels.
#include "controls/bevel.hpp"
#include "controls/caption_text.hpp"
#include "controls/measuring_canvas.hpp"
#include "controls/published.hpp"
#include "vcl/StdCtrls.hpp"

namespace vcl {
namespace {

constexpr LONG kAltDown = 0x20000000;  // bit 29 of a key message's data

// The lines a label draws and their line height, in Font, for a width (wrapped only with Wrap).
struct LabelLines {
    std::vector<std::string> lines;
    controls::CaptionText single;  // the caption of an unwrapped label, accelerator included
    int lineHeight = 0;
    int widest = 0;
};

// Text is measured in whatever font Canvas already has, so callers set the label's font first.
// AdjustBounds passes a measuring canvas and Paint the one it draws on; sharing this function
// keeps the size and the drawing on the same line breaks. Width matters only with Wrap.
LabelLines LayOut(TCanvas* Canvas, const AnsiString& Caption, bool ShowAccel, bool Wrap, int Width) {
    LabelLines out;
    out.single = controls::ParseCaption(Caption, ShowAccel);
    // The wrapping works on the parsed text, not the raw caption. Without Wrap the list still has
    // exactly one entry, so the height and drawing code need no case of their own.
    out.lines = Wrap ? controls::WrapLines(Canvas, out.single.text, Width) : std::vector<std::string>{out.single.text};
    out.lineHeight = Canvas->TextHeight("Wg");
    for (const std::string& line : out.lines) out.widest = std::max(out.widest, Canvas->TextWidth(line));
    return out;
}

}  // namespace

// The metaclass is a function-local static: it is built once, on the first call, and the returned
// pointer stays valid from then on.
TClass TLabel::StaticClass() {
    using C = TLabel;
    static const TMetaClass meta{
        "TLabel", &TCustomControl::StaticClass, "StdCtrls", [](TComponent* owner) -> TComponent* { return new TLabel(owner); },
        controls::PublishedList(
            TCustomControl::StaticClass(),
            {
                OrdProperty<&C::Alignment, &C::SetAlignment>("Alignment", &TypeInfoTAlignment, taLeftJustify),
                OrdProperty<&C::AutoSize, &C::SetAutoSize>("AutoSize", &TypeInfoBoolean, true),
                ObjProperty<&C::FocusControl, &C::SetFocusControl, TWinControl>("FocusControl", &TypeInfoTWinControl),
                OrdProperty<&C::ShowAccelChar, &C::SetShowAccelChar>("ShowAccelChar", &TypeInfoBoolean, true),
                OrdProperty<&C::Transparent, &C::SetTransparent>("Transparent", &TypeInfoBoolean, false),
                OrdProperty<&C::WordWrap, &C::SetWordWrap>("WordWrap", &TypeInfoBoolean, false),
            },
            {"Align", "Alignment", "AutoSize", "Caption", "Color", "DragCursor", "DragMode", "Enabled", "FocusControl",
             "Font", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowAccelChar", "ShowHint",
             "Transparent", "Visible", "WordWrap", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
             "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"})};
    return &meta;
}

TLabel::TLabel(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(Left(), Top(), 65, 17); }

void TLabel::SetAlignment(TAlignment Value) {
    if (Value == alignment_) return;
    alignment_ = Value;
    Invalidate();
}

// Switching it off leaves the label at its present size, since AdjustBounds then returns at once.
void TLabel::SetAutoSize(bool Value) {
    if (Value == autoSize_) return;
    autoSize_ = Value;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool Value) {
    if (Value == wordWrap_) return;
    wordWrap_ = Value;
    AdjustBounds();
    // Needed besides AdjustBounds, which does nothing without AutoSize although the line breaks
    // have changed.
    Invalidate();
}

void TLabel::SetTransparent(bool Value) {
    if (Value == transparent_) return;
    transparent_ = Value;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool Value) {
    if (Value == showAccelChar_) return;
    showAccelChar_ = Value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetFocusControl(TWinControl* Value) {
    focusControl_ = Value;
    // Asks Value to report its destruction, so that Notification can clear the pointer before it
    // dangles. A report from a control set earlier no longer matches focusControl_ and changes
    // nothing.
    if (Value) Value->FreeNotification(this);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

void TLabel::Loaded() {
    TCustomControl::Loaded();
    // AdjustBounds ignores changes made while csLoading is set, so the size is worked out here,
    // once the properties have been read.
    AdjustBounds();
}

void TLabel::FontChanged() {
    TCustomControl::FontChanged();
    AdjustBounds();
    Invalidate();
}

void TLabel::CMTextChanged(TMessage& Message) {
    TCustomControl::CMTextChanged(Message);
    AdjustBounds();
}

// Alt+the accelerator gives FocusControl the focus.
void TLabel::CMDialogKey(TWMKey& Message) {
    if ((Message.KeyData & kAltDown) && showAccelChar_ && focusControl_ && focusControl_->CanFocus() &&
        controls::IsAccelerator(Message.CharCode, Caption())) {
        focusControl_->SetFocus();
        // Marks the key as handled; the early return keeps it from the inherited dispatch as well.
        Message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(&Message);
}

// AutoSize: the text's size (an unwrapped label right-justified keeps its right edge, a centred one
// its centre); a wrapped one keeps its width and takes the height of its lines.
void TLabel::AdjustBounds() {
    // While loading, the caption, font and alignment may be only partly read, and fitting to them
    // would shift Left from a width that is not final.
    if (!autoSize_ || ComponentState().Contains(csLoading)) return;
    TCanvas* measure = controls::MeasuringCanvas(Font());
    const LabelLines l = LayOut(measure, Caption(), showAccelChar_, wordWrap_, Width());
    const int height = l.lineHeight * static_cast<int>(l.lines.size());
    if (wordWrap_) {
        SetBounds(Left(), Top(), Width(), height);
        return;
    }
    int left = Left();
    // With Left 10, Width 65 and text 40 wide, Left becomes 35 and the right edge stays at 75;
    // centred, it becomes 10 + 25 / 2 = 22. Once the width equals the text's, the shift is 0, so
    // repeated calls do not make the label creep.
    if (alignment_ == taRightJustify) left += Width() - l.widest;
    if (alignment_ == taCenter) left += (Width() - l.widest) / 2;
    SetBounds(left, Top(), l.widest, height);
}

void TLabel::Paint() {
    TCanvas* window = Canvas();
    window->SetFont(Font());
    controls::PaintBuffered(window, Width(), Height(), [&](TCanvas* c) {
        const TRect all(0, 0, Width(), Height());
        // Without a parent window to copy from, a transparent label falls back to filling with its
        // own colour.
        if (transparent_ && Parent() && Parent()->HandleAllocated()) {
            // What the parent shows under the label: its picture, or an OpenGL parent's last frame.
            HWND parent = Parent()->Handle();
            HDC parentDC = GetDC(parent);
            // Left and Top are the label's position in the parent's client area, which is also the
            // origin of the DC from GetDC, so they serve directly as the source point.
            BitBlt(c->Handle(), 0, 0, Width(), Height(), parentDC, Left(), Top(), SRCCOPY);
            ReleaseDC(parent, parentDC);
        } else {
            c->Brush()->SetColor(Color());
            c->FillRect(all);
        }
        // Keeps the text output from filling a box behind the letters, which would cover the
        // copied background and, when disabled, the highlight pass.
        c->Brush()->SetStyle(bsClear);
        const LabelLines l = LayOut(c, Caption(), showAccelChar_, wordWrap_, Width());
        auto drawAll = [&](int dx, int dy, TColor color) {
            c->Font()->SetColor(color);
            for (std::size_t i = 0; i < l.lines.size(); ++i) {
                const int width = c->TextWidth(l.lines[i]);
                // Each line is aligned on its own. In a label 100 wide, a line of 40 starts at 60
                // when right-justified and at 30 when centred; a line wider than the label gets a
                // negative x and loses its left part.
                int x = 0;
                if (alignment_ == taRightJustify) x = Width() - width;
                if (alignment_ == taCenter) x = (Width() - width) / 2;
                const int y = static_cast<int>(i) * l.lineHeight;
                // Only the unwrapped caption keeps its parsed form with the accelerator; wrapped
                // lines are plain strings and are drawn without it.
                if (!wordWrap_)
                    controls::DrawCaption(c, x + dx, y + dy, l.single);
                else
                    c->TextOut(x + dx, y + dy, l.lines[i]);
            }
        };
        // Disabled text is etched: a highlight under the shadow-coloured text.
        if (!Enabled()) {
            drawAll(1, 1, clBtnHighlight);
            drawAll(0, 0, clBtnShadow);
        } else {
            drawAll(0, 0, Font()->Color());
        }
    });
}

}  // namespace vcl
