// Forms: the screen, the application and its message loop, and forms (the roots that own a
// window's components and carry the method table of their event handlers).
#pragma once

#include <exception>
#include <utility>

#include "vcl/Controls.hpp"

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

class TCustomForm;
class TForm;

// A window system that went away (the X server died or the connection broke). Raised out of the
// message loop; the message names the display.
VCL_DECLARE_EXCEPTION(EWindowSystemError, Exception);

class TScreen : public TComponent {
    VCL_DECLARE_CLASS(TScreen, TComponent)

public:
    explicit TScreen(TComponent* AOwner);
    // The display's resolution: 96 until Application->Initialize asks the window system.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int Value) { pixelsPerInch_ = Value; }
    int Width() const;
    int Height() const;
    // A cursor for the whole program: while it is not crDefault every control shows it. Setting
    // it shows it at once over the window the mouse is in.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value);
    // The cursor handle of a TCursor value (the standard ones; an unknown value gives the arrow,
    // crNone a null cursor: no pointer).
    HCURSOR Cursors(TCursor Index) const;
    // The form that is active (has the keyboard) and its focused control; null when none.
    TCustomForm* ActiveForm() const { return activeForm_; }
    TWinControl* ActiveControl() const;

private:
    friend class TCustomForm;
    int pixelsPerInch_ = 96;
    TCursor cursor_ = crDefault;
    TCustomForm* activeForm_ = nullptr;
};

using TIdleEvent = TEvent<bool& /*Done*/>;
using TExceptionEvent = TEvent<Exception& /*E*/>;

class TApplication : public TComponent {
    VCL_DECLARE_CLASS(TApplication, TComponent)

public:
    explicit TApplication(TComponent* AOwner);
    // Initialises the units of the packages the program was linked with, and takes the display's
    // resolution.
    void Initialize();
    // Creates a form owned by the application; the first form created is the main form.
    template <class TFormClass>
    void CreateForm(TFormClass*& Reference) {
        Reference = new TFormClass(this);
        FormCreated(Reference);
    }
    TForm* MainForm() const { return mainForm_; }
    // Shows the main form and delivers messages until it closes or Terminate is called (each Run
    // starts with Terminated false; without a main form it returns at once).
    void Run();
    // Delivers every message waiting in this thread's queue, paints included, then returns; the
    // quit message (Terminate's) ends it early.
    void ProcessMessages();
    // Delivers one message, or when none is waiting runs OnIdle and (Done true) waits for one.
    void HandleMessage();
    // Posts the quit message; Terminated becomes true when the loop retrieves it.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Called inside a catch block: gives the exception to OnException when it is assigned, else
    // writes "<Title>: <message>" to stderr. The message loop does this for whatever a handler
    // lets out (but EWindowSystemError, which ends the loop).
    void HandleException(TObject* Sender);
    void ShowException(const std::exception& E);

    // The program's name unless set.
    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& Value) { title_ = Value; }

    // Events, as every property: OnX() reads the handler, SetOnX(h) sets it.
    const TIdleEvent& OnIdle() const { return onIdle_; }
    void SetOnIdle(TIdleEvent Value) { onIdle_ = std::move(Value); }
    const TExceptionEvent& OnException() const { return onException_; }
    void SetOnException(TExceptionEvent Value) { onException_ = std::move(Value); }

    // Hints. With ShowHint, a control whose ShowHint holds (its own, or its parent's through
    // ParentShowHint) shows the short hint of its Hint (a parent's when it has none) in a hint
    // window below the pointer once the pointer has rested on it for HintPause milliseconds
    // (HintShortPause when a hint was showing already); the hint goes after HintHidePause, when
    // the pointer leaves the control, and on a click or a key.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);
    int HintPause() const { return hintPause_; }
    void SetHintPause(int Value) { hintPause_ = Value; }
    int HintShortPause() const { return hintShortPause_; }
    void SetHintShortPause(int Value) { hintShortPause_ = Value; }
    int HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(int Value) { hintHidePause_ = Value; }
    TColor HintColor() const { return hintColor_; }
    void SetHintColor(TColor Value);
    // The long hint of the control under the pointer; OnHint runs when it changes.
    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& Value);
    const TNotifyEvent& OnHint() const { return onHint_; }
    void SetOnHint(TNotifyEvent Value) { onHint_ = std::move(Value); }
    // Shows the hint of the control the pointer rests on at CursorPos (screen) now.
    void ActivateHint(const TPoint& CursorPos);
    // Hides the hint window; the pointer has to leave the control for the hint to come again.
    void HideHint();
    // Hides the hint and forgets its control: the next rest of the pointer starts over.
    void CancelHint();
    // The window hints show in (null until the first hint).
    THintWindow* HintWindow() const { return hintWindow_; }

    // Told by the controls: the mouse moved over Control, or left its window; Control is going
    // away.
    void HintMouseMessage(TControl* Control, const TWMMouse& Message);
    void HintMouseLeft(TControl* Control);
    void ControlDestroyed(TControl* Control);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    enum class HintTimer { Show, Hide };
    void StartHintTimer(int Milliseconds, HintTimer Mode);
    void StopHintTimer();
    void HintTimerExpired();

    void FormCreated(TCustomForm* Form);
    bool ProcessMessage(MSG& Msg);
    void Idle();
    void RaiseIfWindowSystemLost();

    bool terminated_ = false;
    bool running_ = false;  // inside Run
    bool showHint_ = true;
    int hintPause_ = 500;
    int hintShortPause_ = 50;
    int hintHidePause_ = 2500;
    TColor hintColor_ = clInfoBk;
    AnsiString hint_;
    TNotifyEvent onHint_;
    THintWindow* hintWindow_ = nullptr;
    TControl* hintControl_ = nullptr;  // the control whose hint shows or is waited for
    bool hintActive_ = false;          // a hint was shown and the pointer has not rested since
    TRect hintCursorRect_;             // the shown hint's control on the screen
    HWND hintTimerWindow_ = nullptr;
    HintTimer hintTimerMode_ = HintTimer::Show;
    TForm* mainForm_ = nullptr;
    AnsiString title_;
    TIdleEvent onIdle_;
    TExceptionEvent onException_;
};

extern TScreen* Screen;
extern TApplication* Application;

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                       mrYes = 6, mrNo = 7, mrAll = 8;

using TCloseEvent = TEvent<TCloseAction& /*Action*/>;
using TCloseQueryEvent = TEvent<bool& /*CanClose*/>;

extern const TTypeInfo TypeInfoTPosition;
extern const TTypeInfo TypeInfoTCloseEvent;
extern const TTypeInfo TypeInfoTCloseQueryEvent;
extern const TTypeInfo TypeInfoTWinControl;

// The form a control sits on (null when it is on none).
TCustomForm* GetParentForm(TControl* Control);

class TCustomForm : public TWinControl {
    VCL_DECLARE_CLASS(TCustomForm, TWinControl)

public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int Value) { SetWidth(Value); }
    void SetClientHeight(int Value) { SetHeight(Value); }

    // Creates the form's window and those of its controls (off-screen surfaces when there is no
    // display), shows it and makes it the active form; OnShow runs as it is shown.
    void Show();
    void Hide();
    // OnCloseQuery, then OnClose with the action caHide (caFree, caNone as it answers); closing
    // the main form ends Application->Run. The window manager's close button arrives as WM_CLOSE
    // and closes the form this way.
    void Close();
    // Shows the form, disables the other forms, and delivers messages until ModalResult is set
    // (Close sets mrCancel; the program's end too); a result set asks OnCloseQuery and OnClose,
    // which may keep the form up (ModalResult back to mrNone). Then hides the form, enables the
    // others again and returns ModalResult.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    // Frees the form once the messages being handled now are done (from its own handlers).
    void Release();
    bool Active() const { return active_; }

    TPosition Position() const { return position_; }
    void SetPosition(TPosition Value);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool Value) { keyPreview_ = Value; }
    // The control that has (or, while the form is inactive, will get) the focus.
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* Control);
    // Moves the focus to the next (or previous) TabStop control after CurControl in tab order.
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    // Called by a control that got the focus: runs OnExit of the controls it leaves and OnEnter
    // of the ones it enters.
    void SetFocusedControl(TWinControl* Control);
    void FocusControl(TWinControl* Control);
    // Called before Control is hidden, disabled or (Removing) taken off the form: the focus goes
    // back to the form when it was in Control.
    void DefocusControl(TWinControl* Control, bool Removing);
    void SetFocus() override;

    const TNotifyEvent& OnActivate() const { return onActivate_; }
    void SetOnActivate(TNotifyEvent Value) { onActivate_ = std::move(Value); }
    const TNotifyEvent& OnDeactivate() const { return onDeactivate_; }
    void SetOnDeactivate(TNotifyEvent Value) { onDeactivate_ = std::move(Value); }
    const TNotifyEvent& OnShow() const { return onShow_; }
    void SetOnShow(TNotifyEvent Value) { onShow_ = std::move(Value); }
    const TNotifyEvent& OnHide() const { return onHide_; }
    void SetOnHide(TNotifyEvent Value) { onHide_ = std::move(Value); }
    const TCloseEvent& OnClose() const { return onClose_; }
    void SetOnClose(TCloseEvent Value) { onClose_ = std::move(Value); }
    const TCloseQueryEvent& OnCloseQuery() const { return onCloseQuery_; }
    void SetOnCloseQuery(TCloseQueryEvent Value) { onCloseQuery_ = std::move(Value); }

    bool CloseQuery();

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void Activate();
    virtual void Deactivate();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    // A form's face is its Color, under its controls.
    void PaintWindow(HDC DC) override;

    void WMActivate(TWMActivate& Message);
    void WMClose(TMessage& Message);
    void WMShowWindow(TMessage& Message);
    void CMDialogKey(TWMKey& Message);
    void CMRelease(TMessage& Message);

    BEGIN_MESSAGE_MAP
        VCL_MESSAGE_HANDLER(WM_ACTIVATE, TWMActivate, WMActivate)
        VCL_MESSAGE_HANDLER(WM_CLOSE, TMessage, WMClose)
        VCL_MESSAGE_HANDLER(WM_SHOWWINDOW, TMessage, WMShowWindow)
        VCL_MESSAGE_HANDLER(CM_DIALOGKEY, TWMKey, CMDialogKey)
        VCL_MESSAGE_HANDLER(CM_RELEASE, TMessage, CMRelease)
    END_MESSAGE_MAP(TWinControl)

private:
    // Gives the window system's focus to ActiveControl (the form itself when there is none).
    void SetWindowFocus();
    // A modal form whose ModalResult was set: OnCloseQuery and OnClose may keep it open.
    void CloseModal();

    TPosition position_ = poDesigned;
    bool keyPreview_ = false;
    bool active_ = false;
    bool modal_ = false;
    TModalResult modalResult_ = mrNone;
    TWinControl* activeControl_ = nullptr;
    TWinControl* focusedControl_ = nullptr;
    TNotifyEvent onActivate_;
    TNotifyEvent onDeactivate_;
    TNotifyEvent onShow_;
    TNotifyEvent onHide_;
    TCloseEvent onClose_;
    TCloseQueryEvent onCloseQuery_;
};

class TForm : public TCustomForm {
    VCL_DECLARE_CLASS(TForm, TCustomForm)

public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

}  // namespace vcl
#pragma GCC visibility pop
