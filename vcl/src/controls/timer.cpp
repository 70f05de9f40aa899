// TTimer: a system timer on a window of its own (AllocateHWnd), running while the timer is
// enabled, has an interval and a handler, and is neither being designed nor being loaded.
#include "vcl/ExtCtrls.hpp"

namespace vcl {
namespace {
constexpr UINT_PTR kTimerId = 1;
}

TClass TTimer::StaticClass() {
    using C = TTimer;
    static const TMetaClass meta = [] {
        // The handler goes through SetOnTimer, so that binding it by name starts the timer too.
        TPropInfo onTimer = EventProperty<&C::onTimer_>("OnTimer", &TypeInfoTNotifyEvent);
        onTimer.SetMethodByName = [](TObject* o, TComponent* root, const AnsiString& name) {
            TNotifyEvent handler;
            if (!root || !root->FindMethod(name, handler)) return false;
            static_cast<C*>(o)->SetOnTimer(handler);
            return true;
        };
        onTimer.ClearMethod = [](TObject* o) { static_cast<C*>(o)->SetOnTimer(nullptr); };
        return TMetaClass{"TTimer", &TComponent::StaticClass, "ExtCtrls",
                          [](TComponent* owner) -> TComponent* { return new TTimer(owner); },
                          {
                              OrdProperty<&C::Enabled, &C::SetEnabled>("Enabled", &TypeInfoBoolean, true),
                              OrdProperty<&C::Interval, &C::SetInterval>("Interval", &TypeInfoCardinal, 1000),
                              onTimer,
                          }};
    }();
    return &meta;
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    window_ = AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
}

TTimer::~TTimer() {
    enabled_ = false;
    UpdateTimer();
    DeallocateHWnd(window_);
}

void TTimer::SetEnabled(bool Value) {
    if (Value == enabled_) return;
    enabled_ = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
    if (Value == interval_) return;
    interval_ = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
    onTimer_ = std::move(Value);
    UpdateTimer();
}

void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

// The system timer starts afresh on every change, so a new interval counts from now.
void TTimer::UpdateTimer() {
    if (running_) {
        KillTimer(window_, kTimerId);
        running_ = false;
    }
    const TComponentState& state = ComponentState();
    if (!enabled_ || interval_ == 0 || !onTimer_ || state.Contains(csDesigning) || state.Contains(csLoading)) return;
    if (!SetTimer(window_, kTimerId, interval_, nullptr))
        throw EOutOfResources("Not enough timers available (error " + AnsiString::IntToStr(GetLastError()) + ")");
    running_ = true;
}

void TTimer::WndProc(TMessage& Message) {
    if (Message.Msg == WM_TIMER) {
        Timer();
        return;
    }
    Message.Result = DefWindowProcA(window_, Message.Msg, Message.WParam, Message.LParam);
}

void TTimer::Timer() {
    if (onTimer_) onTimer_(this);
}

}  // namespace vcl
