// TControl: position, the shared visual properties, and message handling without a window.
// Changes of Enabled, Cursor and Caption reach the control as CM_ messages, so that TWinControl
// (and any class with a message map) passes them on to its window.
#include "controls/drag_tracking.hpp"
#include "controls/mouse_tracking.hpp"
#include "vcl/Controls.hpp"
#include "vcl/Forms.hpp"
#include "vcl/Menus.hpp"

namespace vcl {
namespace {

// Font: a sub-object, written as Font.Charset, Font.Color, ... while the control has its own.
TPropInfo FontProperty() {
    // Font is described by hand, not through ObjProperty as PopupMenu is. The Stored test asks
    // ParentFont, so a control that follows its parent's font reports Font as not stored.
    TPropInfo p;
    p.Name = "Font";
    p.PropType = &TypeInfoTFont;
    p.GetObj = [](const TObject* o) -> TObject* { return static_cast<const TControl*>(o)->Font(); };
    // An object of another class reaches SetFont as null, since the cast fails without throwing.
    p.SetObj = [](TObject* o, TObject* v) { static_cast<TControl*>(o)->SetFont(dynamic_cast<TFont*>(v)); };
    p.Stored = [](const TObject* o) { return !static_cast<const TControl*>(o)->ParentFont(); };
    return p;
}

}  // namespace

TClass TControl::StaticClass() {
    using C = TControl;
    // Built at the first call and shared from then on. The nullptr stands where an instantiable
    // class such as TCheckBox gives its creating function, so TControl itself has none.
    static const TMetaClass meta{
        "TControl", &TComponent::StaticClass, "Controls", nullptr,
        // Published by every control. Position and size have no default: they are always stored.
        {
            OrdProperty<&C::Left, &C::SetLeft>("Left", &TypeInfoInteger, 0, false),
            OrdProperty<&C::Top, &C::SetTop>("Top", &TypeInfoInteger, 0, false),
            OrdProperty<&C::Width, &C::SetWidth>("Width", &TypeInfoInteger, 0, false),
            OrdProperty<&C::Height, &C::SetHeight>("Height", &TypeInfoInteger, 0, false),
            OrdProperty<&C::Cursor, &C::SetCursor>("Cursor", &TypeInfoTCursor, crDefault),
            StrProperty<&C::Hint, &C::SetHint>("Hint"),
        },
        // Declared for descendants to publish.
        {
            OrdProperty<&C::Align, &C::SetAlign>("Align", &TypeInfoTAlign, alNone),
            OrdProperty<&C::Color, &C::SetColor>("Color", &TypeInfoTColor, clWindow, true,
                                                 [](const TObject* o) { return !static_cast<const C*>(o)->ParentColor(); }),
            OrdProperty<&C::DragCursor, &C::SetDragCursor>("DragCursor", &TypeInfoTCursor, crDrag),
            OrdProperty<&C::DragMode, &C::SetDragMode>("DragMode", &TypeInfoTDragMode, dmManual),
            OrdProperty<&C::Enabled, &C::SetEnabled>("Enabled", &TypeInfoBoolean, true),
            FontProperty(),
            OrdProperty<&C::ParentColor, &C::SetParentColor>("ParentColor", &TypeInfoBoolean, true),
            OrdProperty<&C::ParentFont, &C::SetParentFont>("ParentFont", &TypeInfoBoolean, true),
            OrdProperty<&C::ParentShowHint, &C::SetParentShowHint>("ParentShowHint", &TypeInfoBoolean, true),
            ObjProperty<&C::PopupMenu, &C::SetPopupMenu, TPopupMenu>("PopupMenu", &TypeInfoTPopupMenu),
            OrdProperty<&C::ShowHint, &C::SetShowHint>("ShowHint", &TypeInfoBoolean, 0, false,
                                                       [](const TObject* o) { return !static_cast<const C*>(o)->ParentShowHint(); }),
            OrdProperty<&C::Visible, &C::SetVisible>("Visible", &TypeInfoBoolean, true),
            StrProperty<&C::Caption, &C::SetCaption>("Caption"),
            EventProperty<&C::onClick_>("OnClick", &TypeInfoTNotifyEvent),
            EventProperty<&C::onDblClick_>("OnDblClick", &TypeInfoTNotifyEvent),
            EventProperty<&C::onDragDrop_>("OnDragDrop", &TypeInfoTDragDropEvent),
            EventProperty<&C::onDragOver_>("OnDragOver", &TypeInfoTDragOverEvent),
            EventProperty<&C::onEndDrag_>("OnEndDrag", &TypeInfoTEndDragEvent),
            EventProperty<&C::onMouseDown_>("OnMouseDown", &TypeInfoTMouseEvent),
            EventProperty<&C::onMouseMove_>("OnMouseMove", &TypeInfoTMouseMoveEvent),
            EventProperty<&C::onMouseUp_>("OnMouseUp", &TypeInfoTMouseEvent),
            EventProperty<&C::onStartDrag_>("OnStartDrag", &TypeInfoTStartDragEvent),
            EventProperty<&C::onResize_>("OnResize", &TypeInfoTNotifyEvent),
            EventProperty<&C::onMouseWheel_>("OnMouseWheel", &TypeInfoTMouseWheelEvent),
        }};
    return &meta;
}

// The control owns font_. The hook brings changes made directly on the font object to FontChanged
// too, not just those made through the control.
TControl::TControl(TComponent* AOwner) : TComponent(AOwner), font_(new TFont) {
    font_->SetOnChange([this](TObject*) { FontChanged(); });
}

// Outside pointers to this control go first, while the object is still whole. ForgetMouseControl
// sends no CM_MOUSELEAVE and ForgetDragControl raises no OnEndDrag, so those two run no handler of
// a control that is being destroyed.
TControl::~TControl() {
    ForgetMouseControl(this);
    ForgetDragControl(this);
    Application->ControlDestroyed(this);
    if (parent_) parent_->RemoveControl(this);
    delete font_;
}

// The old parent lets go before the new one takes the control, so it is never in two lists. A null
// parent just takes it out. The field parent_ is not written here; that is left to RemoveControl
// and InsertControl.
void TControl::SetParent(TWinControl* AParent) {
    if (AParent == parent_) return;
    if (AParent == this) throw EInvalidOperation("A control cannot be its own parent");
    if (parent_) parent_->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

// All four fields are stored before Realign, so the parent sees the whole new rectangle. The
// equality test also stops a layout that calls back with the bounds already in place. A control
// with alNone does not ask for a new layout.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    if (parent_ && align_ != alNone) parent_->Realign();
    Invalidate();
}

void TControl::SetAlign(TAlign Value) {
    if (Value == align_) return;
    align_ = Value;
    // This runs for a change to alNone as well, because the room the control held at an edge is
    // free again.
    if (parent_) parent_->Realign();
}

// A new colour makes the control stop following its parent. An equal value returns before
// parentColor_ is touched.
void TControl::SetColor(TColor Value) {
    if (Value == color_) return;
    color_ = Value;
    parentColor_ = false;
    Invalidate();
}

void TControl::SetParentColor(bool Value) {
    if (Value == parentColor_) return;
    parentColor_ = Value;
    // Without a parent just the flag is kept, and the colour is taken when ParentColorChanged next
    // runs with one. Turning the flag off keeps the present colour.
    if (Value && parent_) ParentColorChanged();
}

void TControl::ParentColorChanged() {
    if (parentColor_ && parent_) {
        // Written straight to the field, because SetColor would clear parentColor_ and end the
        // following.
        color_ = parent_->Color();
        Invalidate();
    }
}

void TControl::SetParentFont(bool Value) {
    if (Value == parentFont_) return;
    parentFont_ = Value;
    if (Value && parent_) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!parentFont_ || !parent_) return;
    // Assign can raise the font's OnChange, which leads to FontChanged. The flag tells it that
    // this change comes from the parent; without it, parentFont_ would be cleared by the very copy
    // it asked for.
    takingParentFont_ = true;
    try {
        font_->Assign(parent_->Font());
    } catch (...) {
        // Left set after a failure, the flag would make later changes of the control's own font
        // look like the parent's.
        takingParentFont_ = false;
        throw;
    }
    takingParentFont_ = false;
}

void TControl::FontChanged() {
    if (!takingParentFont_) parentFont_ = false;
    Invalidate();
}

void TControl::SetParentShowHint(bool Value) {
    parentShowHint_ = Value;
}

// There is no equality test: setting false on a control that already has false still clears
// parentShowHint_, so the value becomes its own.
void TControl::SetShowHint(bool Value) {
    showHint_ = Value;
    parentShowHint_ = false;
}

void TControl::SetVisible(bool Value) {
    if (Value == visible_) return;
    visible_ = Value;
    // The field already holds the new value when the message runs. The parent lays out its
    // controls afterwards, once the handlers have dealt with the change.
    Perform(CM_VISIBLECHANGED, Value, 0);
    if (parent_) parent_->Realign();
}

void TControl::SetEnabled(bool Value) {
    if (Value == enabled_) return;
    enabled_ = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
    if (Value == cursor_) return;
    cursor_ = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

// The text is stored before the message goes out, since CMTextChanged copies caption_ to the
// window.
void TControl::SetCaption(const AnsiString& Value) {
    if (Value == caption_) return;
    caption_ = Value;
    Perform(CM_TEXTCHANGED, 0, 0);
}

// A windowed control's window follows: EnableWindow (a disabled window gets no input), the
// window's text (a form's is its title), and the cursor shown at once when the mouse is over it.
void TControl::CMEnabledChanged(TMessage& /*Message*/) {
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
        EnableWindow(w->Handle(), enabled_ ? TRUE : FALSE);
    Invalidate();
}

void TControl::CMTextChanged(TMessage& /*Message*/) {
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
        SetWindowTextA(w->Handle(), caption_.c_str());
    Invalidate();
}

void TControl::CMCursorChanged(TMessage& /*Message*/) {
    auto* w = dynamic_cast<TWinControl*>(this);
    // While a window of this thread holds the mouse capture, the cursor is left alone.
    if (!w || !w->HandleAllocated() || GetCapture()) return;
    POINT p;
    if (!GetCursorPos(&p)) return;
    HWND under = WindowFromPoint(p);
    // The window under the pointer may be a child of this one, so the message goes to that window,
    // and it decides which cursor to show. The parameters imitate a mouse move over the client
    // area.
    if (under && (under == w->Handle() || IsChild(w->Handle(), under)))
        SendMessageA(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

// ---- Coordinates and the mouse capture ---------------------------------------------------------

TPoint TControl::ClientToScreen(const TPoint& Point) const {
    if (auto* w = dynamic_cast<const TWinControl*>(this); w && w->HandleAllocated()) {
        POINT p = Point;
        ::vcl::ClientToScreen(const_cast<TWinControl*>(w)->Handle(), &p);
        return p;
    }
    // Without a window, the control adds its own offset and hands the point up until an ancestor
    // has a window or there is no parent. For a control at (10, 20) in a window whose client area
    // starts at screen (300, 200), the point (5, 5) becomes (15, 25) and then (315, 225).
    TPoint p(Point.x + left_, Point.y + top_);
    return parent_ ? parent_->ClientToScreen(p) : p;
}

TPoint TControl::ScreenToClient(const TPoint& Point) const {
    if (auto* w = dynamic_cast<const TWinControl*>(this); w && w->HandleAllocated()) {
        POINT p = Point;
        ::vcl::ScreenToClient(const_cast<TWinControl*>(w)->Handle(), &p);
        return p;
    }
    // The control's own corner on the screen is subtracted: with a corner at (310, 220), the
    // screen point (315, 225) gives (5, 5).
    TPoint origin = ClientToScreen(TPoint(0, 0));
    return TPoint(Point.x - origin.x, Point.y - origin.y);
}

bool TControl::MouseCapture() const {
    auto* w = dynamic_cast<const TWinControl*>(this);
    return w && w->HandleAllocated() && GetCapture() == const_cast<TWinControl*>(w)->Handle();
}

void TControl::SetMouseCapture(bool Value) {
    // ReleaseCapture names no window, so this test keeps a call with false from ending another
    // control's capture. A control without a window always counts as not capturing, and a call
    // with true does nothing for it.
    if (Value == MouseCapture()) return;
    auto* w = dynamic_cast<TWinControl*>(this);
    if (!w) return;
    if (Value) SetCapture(w->Handle());
    else ReleaseCapture();
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    popupMenu_ = Value;
    // Asks the menu to report its destruction, upon which Notification clears the pointer. A menu
    // that was replaced earlier may still report, but it no longer equals popupMenu_ and changes
    // nothing.
    if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupMenu_) popupMenu_ = nullptr;
}

// Runs the handlers at once, without a queue, so it works for controls that have no window. The
// result is 0 unless a handler sets it.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{};
    m.Msg = Msg;
    m.WParam = WParam;
    m.LParam = LParam;
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) { Dispatch(&Message); }

// A control without a window of its own has nothing to paint here; TWinControl overrides these.
void TControl::Invalidate() {}
void TControl::Repaint() {}
void TControl::Update() {}

// The inherited resize handling. It raises OnResize for controls that leave resizing to the
// framework; classes that raise the event themselves after running this (panels and what derives
// from them) get their own handling in TCustomPanel, so that OnResize runs once per size change.
void TControl::Resize() {
    if (onResize_) onResize_(this);
}

void TControl::SetParentComponent(TComponent* Value) {
    // A component that is no windowed control is ignored, and so is null: the present parent
    // stays.
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

}  // namespace vcl
