// Panels.
#include "controls/bevel.hpp"
#include "controls/caption_text.hpp"
#include "vcl/ExtCtrls.hpp"

namespace vcl {
namespace {
const char* const kBevelCutNames[] = {"bvNone", "bvLowered", "bvRaised"};
const char* const kAlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};
const char* const kBorderStyleNames[] = {"bsNone", "bsSingle"};
}  // namespace

// The last argument is the number of names in the table, so a name added above needs its count
// raised here too.
const TTypeInfo TypeInfoTBevelCut{TTypeKind::tkEnumeration, "TBevelCut", TOrdType::otUByte, kBevelCutNames, 3};
const TTypeInfo TypeInfoTAlignment{TTypeKind::tkEnumeration, "TAlignment", TOrdType::otUByte, kAlignmentNames, 3};
const TTypeInfo TypeInfoTBorderStyle{TTypeKind::tkEnumeration, "TBorderStyle", TOrdType::otUByte, kBorderStyleNames, 2};

TClass TCustomPanel::StaticClass() {
    using C = TCustomPanel;
    // The first list, of published properties, is empty: the six below are only declared, with the
    // default of each last, and TPanel picks from them by name. The object is built on the first
    // call and shared from then on.
    static const TMetaClass meta{
        "TCustomPanel", &TCustomControl::StaticClass, "ExtCtrls", nullptr, {},
        {
            OrdProperty<&C::Alignment, &C::SetAlignment>("Alignment", &TypeInfoTAlignment, taCenter),
            OrdProperty<&C::BevelInner, &C::SetBevelInner>("BevelInner", &TypeInfoTBevelCut, bvNone),
            OrdProperty<&C::BevelOuter, &C::SetBevelOuter>("BevelOuter", &TypeInfoTBevelCut, bvRaised),
            OrdProperty<&C::BevelWidth, &C::SetBevelWidth>("BevelWidth", &TypeInfoInteger, 1),
            OrdProperty<&C::BorderWidth, &C::SetBorderWidth>("BorderWidth", &TypeInfoInteger, 0),
            OrdProperty<&C::BorderStyle, &C::SetBorderStyle>("BorderStyle", &TypeInfoTBorderStyle, bsNone),
        }};
    return &meta;
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(Left(), Top(), 185, 41);
    // The button face, while ParentColor stays true: on a form the panel takes the form's colour,
    // and a panel that keeps both writes neither to its form file.
    InitColor(clBtnFace);
}

TClass TPanel::StaticClass() {
    // Each name must be declared by TCustomPanel or one of its ancestors, since the entries are
    // looked up there and copied.
    static const char* const kPublished[] = {
        "Align", "Alignment", "BevelInner", "BevelOuter", "BevelWidth", "BorderWidth", "BorderStyle",
        "Caption", "Color", "DragCursor", "DragMode", "Enabled", "Font", "ParentColor", "ParentFont",
        "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible", "OnClick",
        "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnMouseDown",
        "OnMouseMove", "OnMouseUp", "OnResize", "OnStartDrag"};
    static const TMetaClass meta = [] {
        std::vector<TPropInfo> published;
        for (const char* name : kPublished) published.push_back(*TCustomPanel::StaticClass()->FindDeclared(name));
        return TMetaClass{"TPanel", &TCustomPanel::StaticClass, "ExtCtrls",
                          [](TComponent* owner) -> TComponent* { return new TPanel(owner); }, std::move(published)};
    }();
    return &meta;
}

// PaintWindow calls this while the canvas holds the paint DC. The panel is drawn from the outside
// in: each frame shrinks r, and the next step works on what is left. With the default 185 by 41
// size, one raised outer bevel of width 1 and nothing else, r goes from (0, 0, 185, 41) to (1, 1,
// 184, 40).
void TCustomPanel::Paint() {
    TCanvas* window = Canvas();
    window->SetFont(Font());
    controls::PaintBuffered(window, Width(), Height(), [&](TCanvas* c) {
        TRect r(0, 0, Width(), Height());
        // A bvNone bevel leaves r alone and so takes no room; a lowered one is a raised one with
        // its two colours swapped.
        auto bevel = [&](TBevelCut cut) {
            if (cut == bvNone) return;
            const bool raised = cut == bvRaised;
            controls::Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight,
                              bevelWidth_);
        };
        if (borderStyle_ == bsSingle) controls::Frame3D(c, r, clWindowFrame, clWindowFrame, 1);
        bevel(bevelOuter_);
        // The gap between the bevels is a frame with both sides in the panel's own colour, so it
        // looks flat.
        controls::Frame3D(c, r, Color(), Color(), borderWidth_);
        bevel(bevelInner_);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
        const controls::CaptionText caption = controls::ParseCaption(Caption());
        // This leaves only the lambda; control goes back to PaintBuffered.
        if (caption.text.empty()) return;
        const TSize extent = c->TextExtent(caption.text);
        int x = r.left;
        if (alignment_ == taRightJustify) x = r.right - extent.cx;
        // Centring may use the full width because the frames take the same from both sides. Text
        // 60 wide in 185 starts at 62; text 205 wide starts at -10 and loses both ends.
        if (alignment_ == taCenter) x = (Width() - extent.cx) / 2;
        // Set after the fill, which needs a solid brush, so that the text leaves the background
        // behind it as it is.
        c->Brush()->SetStyle(bsClear);
        controls::DrawCaption(c, x, (Height() - extent.cy) / 2, caption);
    });
}

}  // namespace vcl
