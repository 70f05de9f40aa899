// Controls: the visual control classes. TControl has a place on its parent and the properties
// every control shares; TWinControl has a window (created on demand, destroyed and created again
// as the platform needs) and dispatches the window's messages through its message map;
// TCustomControl paints on WM_PAINT through its canvas.
#pragma once

#include <vector>

#include "vcl/Classes.hpp"
#include "vcl/Graphics.hpp"
#include "vcl/Messages.hpp"
#include "vcl/Windows.hpp"

namespace vcl {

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

using TMouseEvent = TEvent<TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TShiftState, int, int>;
using TDragDropEvent = TEvent<TObject* /*Source*/, int, int>;
using TDragOverEvent = TEvent<TObject* /*Source*/, int, int, TDragState, bool& /*Accept*/>;
using TEndDragEvent = TEvent<TObject* /*Target*/, int, int>;
using TStartDragEvent = TEvent<TDragObject*&>;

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
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool Value) { parentFont_ = Value; }
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool Value);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool Value);
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool Value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value) { cursor_ = Value; }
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

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TDragDropEvent OnDragDrop;
    TDragOverEvent OnDragOver;
    TEndDragEvent OnEndDrag;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TStartDragEvent OnStartDrag;
    TNotifyEvent OnResize;

    // Sends a message straight to the control's message handling.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    // Invalidate queues a paint that the message loop delivers; Repaint paints at once. Neither
    // does anything while the control has no window.
    virtual void Invalidate();
    virtual void Repaint();
    virtual void Update();
    virtual HPALETTE GetPalette() { return nullptr; }

    void SetParentComponent(TComponent* Value);
    TComponent* GetParentComponent() const;

protected:
    // The inherited resize handling; see TControl::Resize in controls.cpp for who raises OnResize.
    virtual void Resize();
    virtual void WndProc(TMessage& Message);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void ParentColorChanged();
    // The colour a class starts with, leaving ParentColor as it is (SetColor clears it).
    void InitColor(TColor Value) { color_ = Value; }

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;

private:
    friend class TWinControl;
    TWinControl* parent_ = nullptr;
    TAlign align_ = alNone;
    TColor color_ = clWindow;
    bool parentColor_ = true;
    bool parentFont_ = true;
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

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetVisible(bool Value) override;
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
    void WndProc(TMessage& Message) override;
    void ParentColorChanged() override;

    void WMPaint(TWMPaint& Message);
    void WMSize(TWMSize& Message);
    void WMNCDestroy(TMessage& Message);

    BEGIN_MESSAGE_MAP
        VCL_MESSAGE_HANDLER(WM_PAINT, TWMPaint, WMPaint)
        VCL_MESSAGE_HANDLER(WM_SIZE, TWMSize, WMSize)
        VCL_MESSAGE_HANDLER(WM_NCDESTROY, TMessage, WMNCDestroy)
    END_MESSAGE_MAP(TControl)

private:
    static LRESULT InitWndProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
    void AlignControls();

    HWND handle_ = nullptr;
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    bool tabStop_ = false;
    int helpContext_ = 0;
    int notifiedWidth_ = -1, notifiedHeight_ = -1;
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

// The type description of the TNotifyEvent-like events used above lives in Classes.hpp.

}  // namespace vcl
