// StdCtrls: the standard controls: labels, push buttons, check boxes and one-line edits. Each is
// drawn with the canvas in the flat 3-D style of the 16-colour era (button-face colours, two-pixel
// bevels, a dotted rectangle round the focused control's caption), and each is a windowed control
// here: it paints on its own window, so it may sit on a panel or a form beside an OpenGL view.
#pragma once

#include <string>

#include "vcl/Controls.hpp"
#include "vcl/ExtCtrls.hpp"
#include "vcl/Forms.hpp"

// <X11/X.h> defines KeyPress as an event number: set aside while TEdit declares its method.
#pragma push_macro("KeyPress")
#undef KeyPress

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

// The caption of a label, button or check box: "&" marks the next character as the accelerator
// (Alt+that key on the form), "&&" is an "&" itself.
// A label: a caption on the parent's colour. AutoSize (the default) sizes it to its text; with
// WordWrap the text breaks between words at the label's width and AutoSize sets only the height.
// Alt+the accelerator focuses FocusControl.
class TLabel : public TCustomControl {
    VCL_DECLARE_CLASS(TLabel, TCustomControl)

public:
    explicit TLabel(TComponent* AOwner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    // A transparent label draws its text over what its parent shows under it (the parent's
    // picture, or an OpenGL parent's last frame) instead of filling with Color.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool Value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* Value);

protected:
    void Paint() override;
    bool TakesTabOrder() const override { return false; }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void FontChanged() override;
    void CMTextChanged(TMessage& Message);
    void CMDialogKey(TWMKey& Message);

    BEGIN_MESSAGE_MAP
        VCL_MESSAGE_HANDLER(CM_TEXTCHANGED, TMessage, CMTextChanged)
        VCL_MESSAGE_HANDLER(CM_DIALOGKEY, TWMKey, CMDialogKey)
    END_MESSAGE_MAP(TCustomControl)

private:
    void AdjustBounds();

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
    bool showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
};

// A push button. A click, Space (on release) or Enter while it has the focus presses it: it sets
// its form's ModalResult to its own (when not mrNone) and then raises OnClick. On its form, Enter
// presses the Default button unless another button has the focus, and Escape the Cancel one.
class TButton : public TCustomControl {
    VCL_DECLARE_CLASS(TButton, TCustomControl)

public:
    explicit TButton(TComponent* AOwner);

    bool Default() const { return default_; }
    void SetDefault(bool Value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool Value) { cancel_ = Value; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    // Presses the button as a click does.
    void Click() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;
    void CMDialogKey(TWMKey& Message);
    // A second click soon after the first is a click of its own, not a double click.
    void WMLButtonDblClk(TWMMouse& Message);

    BEGIN_MESSAGE_MAP
        VCL_MESSAGE_HANDLER(CM_DIALOGKEY, TWMKey, CMDialogKey)
        VCL_MESSAGE_HANDLER(WM_LBUTTONDBLCLK, TWMMouse, WMLButtonDblClk)
    END_MESSAGE_MAP(TCustomControl)

private:
    void SetPressed(bool Value);

    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
    bool pressed_ = false;       // drawn pushed in
    bool mouseDown_ = false;     // a left press on the button is under way
    bool spaceDown_ = false;     // Space is held on the focused button
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
extern const TTypeInfo TypeInfoTCheckBoxState;

// A check box: a sunken box that shows a tick (a grey one for cbGrayed) beside its caption. A
// click or Space steps State: unchecked, grayed (with AllowGrayed), checked, unchecked. Any change
// of State, the program's too, raises OnClick (not while the form file is being read).
class TCheckBox : public TCustomControl {
    VCL_DECLARE_CLASS(TCheckBox, TCustomControl)

public:
    explicit TCheckBox(TComponent* AOwner);

    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState Value);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }
    // Moves State one step, as a click does.
    void Toggle();

protected:
    void Paint() override;
    void Click() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;
    void CMDialogKey(TWMKey& Message);
    void WMLButtonDblClk(TWMMouse& Message);

    BEGIN_MESSAGE_MAP
        VCL_MESSAGE_HANDLER(CM_DIALOGKEY, TWMKey, CMDialogKey)
        VCL_MESSAGE_HANDLER(WM_LBUTTONDBLCLK, TWMMouse, WMLButtonDblClk)
    END_MESSAGE_MAP(TCustomControl)

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    bool spaceDown_ = false;  // Space went down on it: its release toggles
};

// A one-line edit. Text is UTF-8; positions (SelStart, SelLength) count bytes and always fall
// between characters. Typing replaces the selection; Left/Right/Home/End move the caret (Ctrl+Left
// and Ctrl+Right by words) and with Shift extend the selection, as a drag with the left button
// does; a double click selects a word and the blanks after it, and a drag after it extends by
// words; Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste through the clipboard (on X the CLIPBOARD
// selection), Ctrl+A selects all, Ctrl+Z undoes; selected text is offered as X's primary
// selection, which the middle button pastes. MaxLength (0: none) limits typing and pasting, not
// the program's Text; ReadOnly refuses every change but the program's; PasswordChar (not #0) shows
// each character as that one and refuses copying. OnChange follows every change of Text. The
// caret blinks at GetCaretBlinkTime().
class TEdit : public TCustomControl {
    VCL_DECLARE_CLASS(TEdit, TCustomControl)

public:
    explicit TEdit(TComponent* AOwner);

    const AnsiString& Text() const { return text_; }
    void SetText(const AnsiString& Value);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int Value) { maxLength_ = Value < 0 ? 0 : Value; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char Value);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool Value) { autoSelect_ = Value; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);

    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);
    AnsiString SelText() const;
    // Replaces the selection (ReadOnly and MaxLength do not apply: this is the program's change).
    void SetSelText(const AnsiString& Value);
    void SelectAll();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // One level of undo, as the Win32 edit control has it: the user's last change (a run of typed
    // characters or of deletions, one cut, paste or ClearSelection) is taken back, and a second
    // Undo puts it back again. The program's Text and SelText leave nothing to undo.
    void Undo();
    bool CanUndo() const { return canUndo_; }
    void ClearUndo() {
        canUndo_ = false;
        lastEdit_ = EditKind::Nothing;
    }

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent Value) { onChange_ = std::move(Value); }

protected:
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void DoEnter() override;
    void DoExit() override;
    virtual void Change();
    void WMGetDlgCode(TMessage& Message);
    void WMChar(TWMKey& Message);
    // The I-beam over the text unless the program chose a cursor.
    void WMSetCursor(TWMSetCursor& Message);
    void WMTimer(TMessage& Message);
    // Without a PopupMenu of the program's, the edit's own: Undo, Cut, Copy, Paste, Delete and
    // Select All, each enabled when it can do something.
    void WMContextMenu(TMessage& Message);

    BEGIN_MESSAGE_MAP
        VCL_MESSAGE_HANDLER(WM_CONTEXTMENU, TMessage, WMContextMenu)
        VCL_MESSAGE_HANDLER(WM_TIMER, TMessage, WMTimer)
        VCL_MESSAGE_HANDLER(WM_GETDLGCODE, TMessage, WMGetDlgCode)
        VCL_MESSAGE_HANDLER(WM_CHAR, TWMKey, WMChar)
        VCL_MESSAGE_HANDLER(WM_SETCURSOR, TWMSetCursor, WMSetCursor)
    END_MESSAGE_MAP(TCustomControl)

private:
    TNotifyEvent onChange_;
    // PasswordChar as the form file holds it: a string of that one character, none for #0.
    AnsiString PasswordCharText() const { return passwordChar_ ? AnsiString(std::string(1, passwordChar_)) : AnsiString(); }
    void SetPasswordCharText(const AnsiString& Value) { SetPasswordChar(Value.empty() ? 0 : Value[0]); }
    // What the edit shows: the text, or PasswordChar once for each character.
    std::string Shown() const;
    // The byte offset in Shown() of a byte offset in Text, and the other way round.
    int ShownOffset(int TextOffset) const;
    int TextOffsetOf(int ShownOffset) const;
    // The text offset whose caret position lies nearest to X.
    int OffsetAt(int X);
    // The caret at Offset; the anchor stays where it is when Extend, else moves with it.
    void MoveCaret(int Offset, bool Extend);
    // What the user's change is, for undo: runs of typing and of deleting are one change each.
    enum class EditKind { Nothing, Typing, Deleting, Other };
    // Before a change by the user: keeps what it changes for Undo, unless it goes on with a run.
    void BeginUserEdit(EditKind Kind);
    // Typing or pasting: replaces the selection with Value, cut to what MaxLength leaves room for.
    void Insert(const std::string& Value, EditKind Kind);
    // Backspace and Delete: the selection, or else the character between the caret and Other.
    void DeleteUserSelection(int Other);
    void ReplaceSelection(const std::string& Value);
    void ScrollToCaret();
    void CaretMoved();
    void RestartCaretBlink();
    void OfferSelection();
    void PastePrimarySelection(int X);

    static constexpr UINT_PTR kCaretBlinkTimer = 1;  // the edit window's timer for its caret

    AnsiString text_;
    int maxLength_ = 0;
    bool readOnly_ = false;
    char passwordChar_ = 0;
    bool autoSelect_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    int caret_ = 0;   // where the caret is (one end of the selection)
    int anchor_ = 0;  // the other end of the selection
    // Undo's state: the text and selection before the user's last change, and that change's kind
    // and where its caret ended (the next one of the same kind there goes on with it).
    std::string undoText_;
    int undoCaret_ = 0, undoAnchor_ = 0;
    bool canUndo_ = false;
    EditKind lastEdit_ = EditKind::Nothing;
    int lastEditCaret_ = 0;
    // From a double click until the next press: the word it selected, which a drag extends.
    bool selectingWords_ = false;
    int wordStart_ = 0, wordEnd_ = 0;
    int scroll_ = 0;  // pixels of text scrolled out to the left
    bool caretShown_ = true;  // which half of its blink the caret is in
};

}  // namespace vcl
#pragma GCC visibility pop

#pragma pop_macro("KeyPress")
