// ExtCtrls: panels and timers.
#pragma once

#include "vcl/Controls.hpp"

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

enum TBevelCut { bvNone, bvLowered, bvRaised };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TBorderStyle { bsNone, bsSingle };

extern const TTypeInfo TypeInfoTBevelCut;
extern const TTypeInfo TypeInfoTAlignment;
extern const TTypeInfo TypeInfoTBorderStyle;

// A panel: a windowed control that other controls sit on. A new panel is 185 x 41 and has the
// button-face colour.
class TCustomPanel : public TCustomControl {
    VCL_DECLARE_CLASS(TCustomPanel, TCustomControl)

public:
    explicit TCustomPanel(TComponent* AOwner);

    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut Value) { bevelInner_ = Value; Invalidate(); }
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut Value) { bevelOuter_ = Value; Invalidate(); }
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int Value) { bevelWidth_ = Value; Invalidate(); }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int Value) { borderWidth_ = Value; Invalidate(); }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value) { borderStyle_ = Value; Invalidate(); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value) { alignment_ = Value; Invalidate(); }

protected:
    // Draws the panel: a black line with BorderStyle bsSingle, the outer bevel, BorderWidth of the
    // panel's colour, the inner bevel (each bevel BevelWidth wide), the face, and the caption
    // centred in the height and placed by Alignment.
    void Paint() override;
    // A panel's resize handling lays out its children and leaves OnResize to the class that
    // publishes it (TPanel raises it after this; so does every panel-derived control that raises
    // it itself), so a size change raises OnResize exactly once.
    void Resize() override {}

private:
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TBorderStyle borderStyle_ = bsNone;
    TAlignment alignment_ = taCenter;
};

// The panel as forms use it: a registered, streamable class with the usual properties published.
class TPanel : public TCustomPanel {
    VCL_DECLARE_CLASS(TPanel, TCustomPanel)

public:
    explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}

protected:
    void Resize() override {
        TCustomPanel::Resize();
        if (OnResize()) OnResize()(this);
    }
};

// A timer: OnTimer runs every Interval milliseconds while Enabled, delivered by the message loop
// as WM_TIMER to a window of its own. An Interval of 0 or no OnTimer makes no system timer. A
// timer that comes late runs once, not once for each interval it missed.
class TTimer : public TComponent {
    VCL_DECLARE_CLASS(TTimer, TComponent)

public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned Value);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent Value);

protected:
    virtual void Timer();
    void Loaded() override;

private:
    void UpdateTimer();
    void WndProc(TMessage& Message);

    bool enabled_ = true;
    unsigned interval_ = 1000;
    TNotifyEvent onTimer_;
    HWND window_ = nullptr;
    bool running_ = false;
};

}  // namespace vcl
#pragma GCC visibility pop
