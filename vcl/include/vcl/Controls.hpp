// Controls: the visual control classes. TControl has a place on its parent and the properties
// every control shares, and turns mouse messages into MouseDown / MouseMove / MouseUp / Click /
// DblClick and their events; TWinControl has a window (created on demand, destroyed and created
// again as the platform needs), dispatches the window's messages through its message map, takes
// the keyboard focus and turns key messages into KeyDown / KeyPress / KeyUp; TCustomControl
// paints on WM_PAINT through its canvas.
#pragma once

#include <utility>
#include <vector>

#include "vcl/Classes.hpp"
#include "vcl/Graphics.hpp"
#include "vcl/Messages.hpp"
#include "vcl/Windows.hpp"

// <X11/X.h> defines KeyPress as an event number; the method of that name is declared with the
// macro set aside, and the macro is back for the code after this header.
#pragma push_macro("KeyPress")
#undef KeyPress

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

class TControl;
class TWinControl;
class TPopupMenu;
class TCanvas;
class TDragObject;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TDragMode { dmManual, dmAutomatic };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateFlag, ssShift, ssDouble>;

using TCursor = short;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
                  crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15,
                  crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20,
                  crHandPoint = -21, crSizeAll = -22, crSize = -22;
bool CursorToIdent(long long Cursor, AnsiString& Ident);
bool IdentToCursor(const AnsiString& Ident, long long& Cursor);

// The framework's own messages (CM_), sent between controls, never through a window system.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;
// Key messages as the message loop shows them to the control before translating them, so that a
// key the form takes (Tab) makes no character message.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;

// Turns the MK_ flags of a mouse message (and the Alt key's state) into a shift state.
TShiftState KeysToShiftState(WORD Keys);
// The shift state of a key message's key data, with the modifier keys as GetKeyState has them.
TShiftState KeyDataToShiftState(LONG KeyData);

using TMouseEvent = TEvent<TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TShiftState, int, int>;
using TDragDropEvent = TEvent<TObject* /*Source*/, int, int>;
using TDragOverEvent = TEvent<TObject* /*Source*/, int, int, TDragState, bool& /*Accept*/>;
using TEndDragEvent = TEvent<TObject* /*Target*/, int, int>;
using TStartDragEvent = TEvent<TDragObject*&>;
using TKeyEvent = TEvent<WORD& /*Key*/, TShiftState>;
using TKeyPressEvent = TEvent<char& /*Key*/>;
using TMouseWheelEvent = TEvent<TShiftState, int /*WheelDelta*/, TPoint /*MousePos*/, bool& /*Handled*/>;

// What is being dragged: the source that BeginDrag made (or that OnStartDrag supplied). The
// framework's drag is tracked by the control that started it, which holds the mouse capture until
// the drag ends.
class TDragObject : public TObject {
public:
    // The cursor shown while the pointer is over a control that accepts (or does not accept) the
    // drop, at screen point (X, Y).
    virtual TCursor GetDragCursor(bool Accepted, int X, int Y);
    // The drag ended: Target is the control that took the drop (null when none did or the drag
    // was cancelled), (X, Y) in its client coordinates.
    virtual void Finished(TObject* Target, int X, int Y, bool Accepted);

    // Where the pointer is now (screen), and the control under it with the point in its client
    // coordinates; set as the drag goes.
    TPoint DragPos() const { return dragPos_; }
    TControl* DragTarget() const { return dragTarget_; }
    TPoint DragTargetPos() const { return dragTargetPos_; }

private:
    friend struct DragTracking;
    TPoint dragPos_;
    TControl* dragTarget_ = nullptr;
    TPoint dragTargetPos_;
};

// The drag object of a control dragged as itself: OnDragOver and OnDragDrop see the control as
// Source, and the end reaches its OnEndDrag.
class TDragControlObject : public TDragObject {
public:
    explicit TDragControlObject(TControl* AControl) : control_(AControl) {}
    TControl* Control() const { return control_; }
    TCursor GetDragCursor(bool Accepted, int X, int Y) override;
    void Finished(TObject* Target, int X, int Y, bool Accepted) override;

private:
    TControl* control_;
};

// The pointer distance (pixels, either axis) that a press of a dmAutomatic control must move
// before its drag begins.
constexpr int DefaultDragThreshold = 5;
// Ends the drag under way, if any, as if Escape had been pressed: no drop, a null target.
void CancelDrag();
// The control whose window Handle is (null for a window that is no control's).
TWinControl* FindControl(HWND Handle);
// The enabled (or, with AllowDisabled, any) visible control at screen point Pos, windowed or not.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);

extern const TTypeInfo TypeInfoTAlign;
extern const TTypeInfo TypeInfoTColor;
extern const TTypeInfo TypeInfoTCursor;
extern const TTypeInfo TypeInfoTDragMode;
extern const TTypeInfo TypeInfoTTabOrder;
extern const TTypeInfo TypeInfoTPopupMenu;
extern const TTypeInfo TypeInfoTMouseEvent;
extern const TTypeInfo TypeInfoTMouseMoveEvent;
extern const TTypeInfo TypeInfoTDragDropEvent;
extern const TTypeInfo TypeInfoTDragOverEvent;
extern const TTypeInfo TypeInfoTEndDragEvent;
extern const TTypeInfo TypeInfoTStartDragEvent;
extern const TTypeInfo TypeInfoTKeyEvent;
extern const TTypeInfo TypeInfoTKeyPressEvent;
extern const TTypeInfo TypeInfoTMouseWheelEvent;

class TControl : public TComponent {
    VCL_DECLARE_CLASS(TControl, TComponent)

public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int Value) { SetBounds(Value, top_, width_, height_); }
    void SetTop(int Value) { SetBounds(left_, Value, width_, height_); }
    void SetWidth(int Value) { SetBounds(left_, top_, Value, height_); }
    void SetHeight(int Value) { SetBounds(left_, top_, width_, Value); }
    // Moves and sizes the control; with a window, the window follows and a size change reaches
    // Resize once.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool Value);
    // The control's font. Assigning one (or changing any of its properties) clears ParentFont;
    // with ParentFont the control takes its parent's font and follows it as it changes.
    TFont* Font() const { return font_; }
    void SetFont(TFont* Value) { font_->Assign(Value); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool Value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool Value);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool Value);
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool Value);
    TCursor Cursor() const { return cursor_; }
    // The shape shown while the mouse is over the control (crDefault: its parent's).
    void SetCursor(TCursor Value);
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor Value) { dragCursor_ = Value; }
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode Value) { dragMode_ = Value; }
    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& Value) { hint_ = Value; }
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& Value);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* Value);

    // Events, as every property: OnX() reads the handler, SetOnX(h) sets it.
    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent Value) { onClick_ = std::move(Value); }
    const TNotifyEvent& OnDblClick() const { return onDblClick_; }
    void SetOnDblClick(TNotifyEvent Value) { onDblClick_ = std::move(Value); }
    const TDragDropEvent& OnDragDrop() const { return onDragDrop_; }
    void SetOnDragDrop(TDragDropEvent Value) { onDragDrop_ = std::move(Value); }
    const TDragOverEvent& OnDragOver() const { return onDragOver_; }
    void SetOnDragOver(TDragOverEvent Value) { onDragOver_ = std::move(Value); }
    const TEndDragEvent& OnEndDrag() const { return onEndDrag_; }
    void SetOnEndDrag(TEndDragEvent Value) { onEndDrag_ = std::move(Value); }
    const TMouseEvent& OnMouseDown() const { return onMouseDown_; }
    void SetOnMouseDown(TMouseEvent Value) { onMouseDown_ = std::move(Value); }
    const TMouseMoveEvent& OnMouseMove() const { return onMouseMove_; }
    void SetOnMouseMove(TMouseMoveEvent Value) { onMouseMove_ = std::move(Value); }
    const TMouseEvent& OnMouseUp() const { return onMouseUp_; }
    void SetOnMouseUp(TMouseEvent Value) { onMouseUp_ = std::move(Value); }
    const TStartDragEvent& OnStartDrag() const { return onStartDrag_; }
    void SetOnStartDrag(TStartDragEvent Value) { onStartDrag_ = std::move(Value); }
    const TNotifyEvent& OnResize() const { return onResize_; }
    void SetOnResize(TNotifyEvent Value) { onResize_ = std::move(Value); }

    // Drag and drop within the program. BeginDrag starts dragging this control: at once with
    // Immediate, else once the pointer has moved Threshold pixels (-1: DefaultDragThreshold) from
    // where it is; OnStartDrag runs first and may supply the drag object. EndDrag ends it, dropping
    // on the control under the pointer when Drop and that control accepted; Dragging says whether
    // this control is being dragged (the threshold not yet passed included).
    void BeginDrag(bool Immediate, int Threshold = -1);
    void EndDrag(bool Drop);
    bool Dragging() const;

    // Sends a message straight to the control's message handling.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);

    // Coordinates: the control's client area and the screen.
    TRect ClientRect() const { return TRect(0, 0, width_, height_); }
    TPoint ClientToScreen(const TPoint& Point) const;
    TPoint ScreenToClient(const TPoint& Point) const;
    // Whether the mouse is captured for this control (it has the capture while a button is held
    // down over it, so a drag that leaves it still reports to it).
    bool MouseCapture() const;
    void SetMouseCapture(bool Value);
    // Invalidate queues a paint that the message loop delivers; Repaint paints at once. Neither
    // does anything while the control has no window.
    virtual void Invalidate();
    virtual void Repaint();
    virtual void Update();
    virtual HPALETTE GetPalette() { return nullptr; }

    void SetParentComponent(TComponent* Value) override;
    TComponent* GetParentComponent() const override;

    // Raised when the (vertical) mouse wheel turns for the focused control and nothing nearer
    // handled it; published by forms.
    const TMouseWheelEvent& OnMouseWheel() const { return onMouseWheel_; }
    void SetOnMouseWheel(TMouseWheelEvent Value) { onMouseWheel_ = std::move(Value); }

protected:
    // The inherited resize handling: raises OnResize (TCustomPanel raises it itself, once per
    // size change).
    virtual void Resize();
    virtual void WndProc(TMessage& Message);

    // The mouse, in the framework's order: MouseDown (OnMouseDown), then for a left press and
    // release inside the control Click (OnClick) before MouseUp (OnMouseUp); a double click is
    // DblClick (OnDblClick) followed by MouseDown with ssDouble.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void Click();
    virtual void DblClick();
    // OnMouseWheel; true when the turn was handled (then it goes no further).
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);

    // The drag's events: OnStartDrag, OnDragOver (Accept starts true when there is a handler,
    // false when there is none), OnDragDrop and OnEndDrag.
    virtual void DoStartDrag(TDragObject*& DragObject);
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, int X, int Y);
    virtual void DoEndDrag(TObject* Target, int X, int Y);

    void WMMouseButton(TWMMouse& Message);
    void WMMouseMove(TWMMouse& Message);
    void CMMouseWheel(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMCursorChanged(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    // Opens PopupMenu (with AutoPopup) at the point; else the parent's is asked (menus/).
    void WMContextMenu(TMessage& Message);

    BEGIN_MESSAGE_MAP
        VCL_MESSAGE_HANDLER(WM_LBUTTONDOWN, TWMMouse, WMMouseButton)
        VCL_MESSAGE_HANDLER(WM_LBUTTONUP, TWMMouse, WMMouseButton)
        VCL_MESSAGE_HANDLER(WM_LBUTTONDBLCLK, TWMMouse, WMMouseButton)
        VCL_MESSAGE_HANDLER(WM_RBUTTONDOWN, TWMMouse, WMMouseButton)
        VCL_MESSAGE_HANDLER(WM_RBUTTONUP, TWMMouse, WMMouseButton)
        VCL_MESSAGE_HANDLER(WM_RBUTTONDBLCLK, TWMMouse, WMMouseButton)
        VCL_MESSAGE_HANDLER(WM_MBUTTONDOWN, TWMMouse, WMMouseButton)
        VCL_MESSAGE_HANDLER(WM_MBUTTONUP, TWMMouse, WMMouseButton)
        VCL_MESSAGE_HANDLER(WM_MBUTTONDBLCLK, TWMMouse, WMMouseButton)
        VCL_MESSAGE_HANDLER(WM_MOUSEMOVE, TWMMouse, WMMouseMove)
        VCL_MESSAGE_HANDLER(CM_MOUSEWHEEL, TMessage, CMMouseWheel)
        VCL_MESSAGE_HANDLER(CM_ENABLEDCHANGED, TMessage, CMEnabledChanged)
        VCL_MESSAGE_HANDLER(CM_CURSORCHANGED, TMessage, CMCursorChanged)
        VCL_MESSAGE_HANDLER(CM_TEXTCHANGED, TMessage, CMTextChanged)
        VCL_MESSAGE_HANDLER(WM_CONTEXTMENU, TMessage, WMContextMenu)
    END_MESSAGE_MAP(TComponent)
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void ParentColorChanged();
    // The parent's font changed (or the control came to a parent): taken when ParentFont holds.
    virtual void ParentFontChanged();
    // The control's own font changed; TWinControl passes it on to its children.
    virtual void FontChanged();
    // The colour a class starts with, leaving ParentColor as it is (SetColor clears it).
    void InitColor(TColor Value) { color_ = Value; }

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;

private:
    friend class TWinControl;
    friend struct DragTracking;
    friend class TDragControlObject;
    TWinControl* parent_ = nullptr;
    TAlign align_ = alNone;
    TColor color_ = clWindow;
    bool parentColor_ = true;
    bool parentFont_ = true;
    bool takingParentFont_ = false;  // the font changes because the parent's did: ParentFont stays
    TFont* font_;
    bool parentShowHint_ = true;
    bool showHint_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    TCursor cursor_ = crDefault;
    TCursor dragCursor_ = crDrag;
    TDragMode dragMode_ = dmManual;
    AnsiString hint_;
    AnsiString caption_;
    TPopupMenu* popupMenu_ = nullptr;
    bool clicked_ = false;  // a left press went down on the control and has not come up yet
    TNotifyEvent onClick_;
    TNotifyEvent onDblClick_;
    TDragDropEvent onDragDrop_;
    TDragOverEvent onDragOver_;
    TEndDragEvent onEndDrag_;
    TMouseEvent onMouseDown_;
    TMouseMoveEvent onMouseMove_;
    TMouseEvent onMouseUp_;
    TStartDragEvent onStartDrag_;
    TNotifyEvent onResize_;
    TMouseWheelEvent onMouseWheel_;
};

// What CreateWnd asks the platform for.
struct TCreateParams {
    const char* Caption = "";
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    char WinClassName[64] = {};
};

class TWinControl : public TControl {
    VCL_DECLARE_CLASS(TWinControl, TControl)

public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    void BeforeDestruction() override;

    // The window, created on first use (together with the windows of the parents it needs).
    HWND Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded();
    // Destroys the window (WM_DESTROY reaches the control and its children) and creates it again.
    void RecreateWnd();
    void DestroyHandle();

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int Index) const { return controls_.at(static_cast<std::size_t>(Index)); }
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);

    int TabOrder() const;
    void SetTabOrder(int Value);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool Value) { tabStop_ = Value; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int Value) { helpContext_ = Value; }

    const TNotifyEvent& OnEnter() const { return onEnter_; }
    void SetOnEnter(TNotifyEvent Value) { onEnter_ = std::move(Value); }
    const TNotifyEvent& OnExit() const { return onExit_; }
    void SetOnExit(TNotifyEvent Value) { onExit_ = std::move(Value); }
    // Published by forms and by the controls that take typing.
    const TKeyEvent& OnKeyDown() const { return onKeyDown_; }
    void SetOnKeyDown(TKeyEvent Value) { onKeyDown_ = std::move(Value); }
    const TKeyEvent& OnKeyUp() const { return onKeyUp_; }
    void SetOnKeyUp(TKeyEvent Value) { onKeyUp_ = std::move(Value); }
    const TKeyPressEvent& OnKeyPress() const { return onKeyPress_; }
    void SetOnKeyPress(TKeyPressEvent Value) { onKeyPress_ = std::move(Value); }

    // The keyboard focus: a control can take it when it, and every parent up to its form, is
    // enabled and visible. SetFocus raises EInvalidOperation ("Cannot focus a disabled or
    // invisible window") when it cannot.
    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetVisible(bool Value) override;
    void SetEnabled(bool Value) override;
    // The form's TabStop controls in tab order, children of containers in place of their
    // container, as Tab visits them.
    void GetTabOrderList(std::vector<TWinControl*>& List);
    // Whether Control is this control or lies inside it.
    bool ContainsControl(const TControl* Control) const;
    void Invalidate() override;
    void Repaint() override;
    void Update() override;
    // Lays out the children whose Align is not alNone.
    void Realign();

    void DefaultHandler(void* Message) override;
    void Loaded() override;

protected:
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    virtual void CreateHandle();
    // Paints the window's content on DC; TCustomControl paints through its canvas.
    virtual void PaintWindow(HDC DC);
    // Whether the control has a place in its parent's tab order (TabOrder, Tab); a label, which
    // has a window here only to draw on, has none.
    virtual bool TakesTabOrder() const { return true; }
    void WndProc(TMessage& Message) override;
    void ParentColorChanged() override;
    void FontChanged() override;

    // The keyboard, in the framework's order: a form with KeyPreview sees each key first; Tab and
    // Shift+Tab move the focus through the form's TabStop controls (unless the control asks for
    // tabs through WM_GETDLGCODE) and reach no KeyDown.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    // OnEnter / OnExit, as the focus moves between the controls of a form.
    virtual void DoEnter();
    virtual void DoExit();
    // The next control after CurControl (null: from the start) in GetTabOrderList's order that
    // can take the focus; with CheckParent, only among this control's own children.
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);

    void WMPaint(TWMPaint& Message);
    void WMSize(TWMSize& Message);
    void WMWindowPosChanged(TMessage& Message);
    void WMNCDestroy(TMessage& Message);
    void WMSetFocus(TWMSetFocus& Message);
    void WMKillFocus(TWMKillFocus& Message);
    void WMKeyDown(TWMKey& Message);
    void WMKeyUp(TWMKey& Message);
    void WMChar(TWMKey& Message);
    void WMMouseWheel(TWMMouseWheel& Message);
    void WMSetCursor(TWMSetCursor& Message);
    void WMMouseLeave(TMessage& Message);
    void WMCaptureChanged(TMessage& Message);
    void CMEnter(TMessage& Message);
    void CMExit(TMessage& Message);
    void CNKeyDown(TWMKey& Message);
    // Whether the key is a shortcut of the PopupMenu of this control or of one of its parents,
    // nearest first; the item it names has run when it is (menus/).
    bool IsMenuKey(TWMKey& Message);

    BEGIN_MESSAGE_MAP
        VCL_MESSAGE_HANDLER(WM_PAINT, TWMPaint, WMPaint)
        VCL_MESSAGE_HANDLER(WM_SIZE, TWMSize, WMSize)
        VCL_MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, TMessage, WMWindowPosChanged)
        VCL_MESSAGE_HANDLER(WM_NCDESTROY, TMessage, WMNCDestroy)
        VCL_MESSAGE_HANDLER(WM_SETFOCUS, TWMSetFocus, WMSetFocus)
        VCL_MESSAGE_HANDLER(WM_KILLFOCUS, TWMKillFocus, WMKillFocus)
        VCL_MESSAGE_HANDLER(WM_KEYDOWN, TWMKey, WMKeyDown)
        VCL_MESSAGE_HANDLER(WM_SYSKEYDOWN, TWMKey, WMKeyDown)
        VCL_MESSAGE_HANDLER(WM_KEYUP, TWMKey, WMKeyUp)
        VCL_MESSAGE_HANDLER(WM_SYSKEYUP, TWMKey, WMKeyUp)
        VCL_MESSAGE_HANDLER(WM_CHAR, TWMKey, WMChar)
        VCL_MESSAGE_HANDLER(WM_MOUSEWHEEL, TWMMouseWheel, WMMouseWheel)
        VCL_MESSAGE_HANDLER(WM_MOUSEHWHEEL, TWMMouseWheel, WMMouseWheel)
        VCL_MESSAGE_HANDLER(WM_SETCURSOR, TWMSetCursor, WMSetCursor)
        VCL_MESSAGE_HANDLER(WM_MOUSELEAVE, TMessage, WMMouseLeave)
        VCL_MESSAGE_HANDLER(WM_CAPTURECHANGED, TMessage, WMCaptureChanged)
        VCL_MESSAGE_HANDLER(CM_ENTER, TMessage, CMEnter)
        VCL_MESSAGE_HANDLER(CM_EXIT, TMessage, CMExit)
        VCL_MESSAGE_HANDLER(CN_KEYDOWN, TWMKey, CNKeyDown)
        VCL_MESSAGE_HANDLER(CN_SYSKEYDOWN, TWMKey, CNKeyDown)
    END_MESSAGE_MAP(TControl)

private:
    friend TWinControl* FindControl(HWND Handle);
    static LRESULT InitWndProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
    void AlignControls();
    // A key on its way to KeyDown / KeyUp / KeyPress (the form first when it has KeyPreview);
    // true when a handler consumed it (set the key to 0).
    bool DoKeyDown(TWMKey& Message);
    bool DoKeyUp(TWMKey& Message);
    bool DoKeyPress(TWMKey& Message);
    // Tab, offered to the form as CM_DIALOGKEY unless the control wants it; true when the form took
    // it.
    bool DoDialogKey(TWMKey& Message);
    // Moves the form's focus out of this control before it is hidden, disabled or removed.
    void RemoveFocus(bool Removing);

    HWND handle_ = nullptr;
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    bool tabStop_ = false;
    int helpContext_ = 0;
    int notifiedWidth_ = -1, notifiedHeight_ = -1;
    TNotifyEvent onEnter_;
    TNotifyEvent onExit_;
    TKeyEvent onKeyDown_;
    TKeyEvent onKeyUp_;
    TKeyPressEvent onKeyPress_;
};

class TCustomControl : public TWinControl {
    VCL_DECLARE_CLASS(TCustomControl, TWinControl)

public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    // The canvas that Paint draws on; bound to the window's paint DC while Paint runs.
    TCanvas* Canvas();

protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;

private:
    TCanvas* canvas_ = nullptr;
};

// A control's Hint is "short|long": the short hint shows in the hint window, the long one is
// for a status line (Application->OnHint). Without a "|" both are the whole text.
AnsiString GetShortHint(const AnsiString& Hint);
AnsiString GetLongHint(const AnsiString& Hint);

// The small window a hint shows in: a popup over the other windows, outside the window manager,
// never taking the keyboard; a 1-pixel border around its text on its Color (the application's
// HintColor).
class THintWindow : public TCustomControl {
    VCL_DECLARE_CLASS(THintWindow, TCustomControl)

public:
    explicit THintWindow(TComponent* AOwner);
    ~THintWindow() override;
    // Shows AHint over Rect (screen coordinates).
    virtual void ActivateHint(const TRect& Rect, const AnsiString& AHint);
    // The rectangle at (0, 0) that AHint needs, at most MaxWidth wide.
    virtual TRect CalcHintRect(int MaxWidth, const AnsiString& AHint);
    // Whether a message the loop retrieved ends the hint: keys, mouse buttons, activation.
    virtual bool IsHintMsg(const MSG& Msg);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    // Draws the hint's face (border and text) on Canvas, ClientRect in size.
    virtual void PaintFace(TCanvas* Canvas);

private:
    struct Face;  // what measures the text before the window exists
    Face* face_;
};

// The type description of the TNotifyEvent-like events used above lives in Classes.hpp.

}  // namespace vcl
#pragma GCC visibility pop

#pragma pop_macro("KeyPress")
