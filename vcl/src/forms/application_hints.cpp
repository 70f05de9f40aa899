// TApplication's hints: which control's hint the pointer asks for, the pause before it shows and
// the one before it goes (one system timer on a window of its own), and where the hint window
// stands (below the pointer, kept on the screen).
#include <utility>

#include "vcl/Forms.hpp"

namespace vcl {
namespace {

constexpr UINT_PTR kHintTimerId = 1;
// How far below the pointer's hot spot the hint starts: the height of the pointer's shape.
constexpr int kCursorHeightMargin = 20;

// A control shows hints when its ShowHint holds; with ParentShowHint it takes its parent's.
bool ShowsHint(const TControl* c) {
    while (c->ParentShowHint() && c->Parent()) c = c->Parent();
    return c->ShowHint();
}

// The control whose hint the pointer over c asks for: c or the nearest parent that shows hints.
TControl* HintControlOf(TControl* c) {
    for (; c; c = c->Parent())
        if (ShowsHint(c)) return c->ComponentState().Contains(csDesigning) ? nullptr : c;
    return nullptr;
}

// A control without a hint of its own shows its parent's.
AnsiString HintOf(const TControl* c) {
    for (; c; c = c->Parent())
        if (!c->Hint().empty()) return c->Hint();
    return AnsiString();
}

TRect ScreenRectOf(const TControl* c) {
    TPoint origin = c->ClientToScreen(TPoint(0, 0));
    return TRect(origin.x, origin.y, origin.x + c->Width(), origin.y + c->Height());
}

bool Contains(const TRect& r, TPoint p) { return p.x >= r.left && p.y >= r.top && p.x < r.right && p.y < r.bottom; }

}  // namespace

AnsiString GetShortHint(const AnsiString& Hint) {
    std::size_t bar = Hint.find('|');
    return bar == AnsiString::npos ? Hint : AnsiString(Hint.substr(0, bar));
}

AnsiString GetLongHint(const AnsiString& Hint) {
    std::size_t bar = Hint.find('|');
    return bar == AnsiString::npos ? Hint : AnsiString(Hint.substr(bar + 1));
}

void TApplication::SetShowHint(bool Value) {
    if (Value == showHint_) return;
    showHint_ = Value;
    if (!Value) {
        CancelHint();
        delete hintWindow_;
        hintWindow_ = nullptr;
    }
}

void TApplication::SetHintColor(TColor Value) {
    hintColor_ = Value;
    if (hintWindow_) hintWindow_->SetColor(Value);
}

void TApplication::SetHint(const AnsiString& Value) {
    if (Value == hint_) return;
    hint_ = Value;
    if (onHint_) onHint_(this);
}

// The pointer moved: a new control to wait for restarts the pause, and so does any move outside
// the rectangle of the control whose hint shows (the pause counts from the pointer's last move).
void TApplication::HintMouseMessage(TControl* Control, const TWMMouse& Message) {
    const TPoint at = Control->ClientToScreen(TPoint(Message.XPos, Message.YPos));
    TControl* under = FindDragTarget(at, true);
    SetHint(GetLongHint(HintOf(under)));
    if (!showHint_) return;
    TControl* hintControl = HintControlOf(under);
    if (!hintControl) {
        CancelHint();
        return;
    }
    if (hintControl != hintControl_ || !Contains(hintCursorRect_, at)) {
        const bool wasActive = hintActive_;
        CancelHint();
        hintControl_ = hintControl;
        StartHintTimer(wasActive ? hintShortPause_ : hintPause_, HintTimer::Show);
    }
}

void TApplication::HintMouseLeft(TControl* Control) {
    auto* w = dynamic_cast<TWinControl*>(Control);
    if (!hintControl_ || !(Control == hintControl_ || (w && w->ContainsControl(hintControl_)))) return;
    CancelHint();
    SetHint(AnsiString());
}

void TApplication::ControlDestroyed(TControl* Control) {
    if (Control == hintControl_) CancelHint();
    if (Control == hintWindow_) hintWindow_ = nullptr;
}

void TApplication::ActivateHint(const TPoint& CursorPos) {
    if (!hintControl_) return;
    hintCursorRect_ = ScreenRectOf(hintControl_);
    hintActive_ = true;
    const AnsiString text = GetShortHint(HintOf(hintControl_));
    if (text.empty()) return;
    if (!hintWindow_) hintWindow_ = new THintWindow(this);
    hintWindow_->SetColor(hintColor_);
    TRect r = hintWindow_->CalcHintRect(Screen->Width(), text);
    const int width = r.right - r.left, height = r.bottom - r.top;
    int x = CursorPos.x, y = CursorPos.y + kCursorHeightMargin;
    // On the screen: moved left off its right edge, and above the pointer when there is no room
    // below it.
    if (x + width > Screen->Width()) x = Screen->Width() - width;
    if (x < 0) x = 0;
    if (y + height > Screen->Height()) y = CursorPos.y - height;
    if (y < 0) y = 0;
    hintWindow_->ActivateHint(TRect(x, y, x + width, y + height), text);
    StartHintTimer(hintHidePause_, HintTimer::Hide);
}

void TApplication::HideHint() {
    if (hintWindow_ && hintWindow_->Visible()) hintWindow_->SetVisible(false);
}

void TApplication::CancelHint() {
    if (!hintControl_) return;
    HideHint();
    hintControl_ = nullptr;
    hintActive_ = false;
    hintCursorRect_ = TRect();
    StopHintTimer();
}

void TApplication::StartHintTimer(int Milliseconds, HintTimer Mode) {
    StopHintTimer();
    if (!hintTimerWindow_)
        hintTimerWindow_ = AllocateHWnd([this](TMessage& Message) {
            if (Message.Msg == WM_TIMER) HintTimerExpired();
            else Message.Result = DefWindowProcA(hintTimerWindow_, Message.Msg, Message.WParam, Message.LParam);
        });
    hintTimerMode_ = Mode;
    SetTimer(hintTimerWindow_, kHintTimerId, static_cast<UINT>(Milliseconds > 0 ? Milliseconds : 1), nullptr);
}

void TApplication::StopHintTimer() {
    if (hintTimerWindow_) KillTimer(hintTimerWindow_, kHintTimerId);
}

void TApplication::HintTimerExpired() {
    StopHintTimer();
    if (hintTimerMode_ == HintTimer::Hide) {
        HideHint();
        return;
    }
    POINT at{0, 0};
    GetCursorPos(&at);
    ActivateHint(at);
}

}  // namespace vcl
