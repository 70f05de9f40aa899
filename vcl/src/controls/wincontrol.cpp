// TWinControl: the control's window. The window is created on demand through a window class
// named after the control's class; its first window procedure learns the object from the
// creation parameters and routes every later message to WndProc and the message map.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "vcl/Controls.hpp"

namespace vcl {

TClass TWinControl::StaticClass() {
    using C = TWinControl;
    static const TMetaClass meta{
        "TWinControl", &TControl::StaticClass, "Controls", nullptr,
        {
            OrdProperty<&C::HelpContext, &C::SetHelpContext>("HelpContext", &TypeInfoInteger, 0),
        },
        {
            OrdProperty<&C::TabOrder, &C::SetTabOrder>("TabOrder", &TypeInfoTTabOrder, -1),
            OrdProperty<&C::TabStop, &C::SetTabStop>("TabStop", &TypeInfoBoolean, false),
            EventProperty<&C::onEnter_>("OnEnter", &TypeInfoTNotifyEvent),
            EventProperty<&C::onExit_>("OnExit", &TypeInfoTNotifyEvent),
            EventProperty<&C::onKeyDown_>("OnKeyDown", &TypeInfoTKeyEvent),
            EventProperty<&C::onKeyPress_>("OnKeyPress", &TypeInfoTKeyPressEvent),
            EventProperty<&C::onKeyUp_>("OnKeyUp", &TypeInfoTKeyEvent),
        }};
    return &meta;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

void TWinControl::BeforeDestruction() {
    TControl::BeforeDestruction();
    // While the object is whole: the form forgets it as its focused control, and WM_DESTROY must
    // reach the most derived class's handler.
    if (Parent()) RemoveFocus(true);
    DestroyHandle();
}

TWinControl::~TWinControl() {
    DestroyHandle();
    while (!controls_.empty()) {
        TControl* c = controls_.back();
        RemoveControl(c);
    }
}

// ---- Children ---------------------------------------------------------------------------------

void TWinControl::InsertControl(TControl* AControl) {
    if (!AControl || AControl->parent_ == this) return;
    controls_.push_back(AControl);
    AControl->parent_ = this;
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        if (w->TakesTabOrder()) tabList_.push_back(w);
        // A control being read from a form file gets its window once its properties are in
        // (Loaded), so that the window is made with them.
        if (handle_ && !w->ComponentState().Contains(csLoading)) w->HandleNeeded();
    }
    if (AControl->ParentColor()) AControl->ParentColorChanged();
    if (AControl->ParentFont()) AControl->ParentFontChanged();
    Realign();
}

void TWinControl::RemoveControl(TControl* AControl) {
    auto it = std::find(controls_.begin(), controls_.end(), AControl);
    if (it == controls_.end()) return;
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        w->RemoveFocus(true);
        w->DestroyHandle();
    }
    // By address: a control that is being destroyed no longer shows that it was windowed.
    tabList_.erase(std::remove_if(tabList_.begin(), tabList_.end(),
                                  [AControl](TWinControl* w) { return static_cast<TControl*>(w) == AControl; }),
                   tabList_.end());
    controls_.erase(it);
    AControl->parent_ = nullptr;
    Realign();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    Realign();
    if (Parent() && Parent()->HandleAllocated()) HandleNeeded();
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
    if (!Parent()) return;
    auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    int n = static_cast<int>(list.size());
    if (Value < 0 || Value > n) Value = n;
    list.insert(list.begin() + Value, this);
}

void TWinControl::ParentColorChanged() {
    TControl::ParentColorChanged();
    for (TControl* c : controls_)
        if (c->ParentColor()) c->ParentColorChanged();
}

// The children that take this control's font take it again.
void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : controls_)
        if (c->ParentFont()) c->ParentFontChanged();
}

// Lays out aligned children in the framework's order: top, bottom, left, right, then client.
void TWinControl::AlignControls() {
    int left = 0, top = 0, right = Width(), bottom = Height();
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        // Controls of one alignment stack in the order of their places, nearest the edge first
        // (as a form file's bounds say), and in creation order where the places are the same.
        std::vector<TControl*> stack;
        for (TControl* c : controls_)
            if (c->Align() == pass && c->Visible()) stack.push_back(c);
        auto edgeDistance = [pass, this](const TControl* c) {
            switch (pass) {
            case alTop: return c->Top();
            case alBottom: return Height() - (c->Top() + c->Height());
            case alLeft: return c->Left();
            case alRight: return Width() - (c->Left() + c->Width());
            default: return 0;
            }
        };
        std::stable_sort(stack.begin(), stack.end(),
                         [&](const TControl* a, const TControl* b) { return edgeDistance(a) < edgeDistance(b); });
        for (TControl* c : stack) {
            int w = c->Width(), h = c->Height();
            switch (pass) {
            case alTop: c->SetBounds(left, top, right - left, h); top += h; break;
            case alBottom: c->SetBounds(left, bottom - h, right - left, h); bottom -= h; break;
            case alLeft: c->SetBounds(left, top, w, bottom - top); left += w; break;
            case alRight: c->SetBounds(right - w, top, w, bottom - top); right -= w; break;
            case alClient: c->SetBounds(left, top, std::max(0, right - left), std::max(0, bottom - top)); break;
            case alNone: break;
            }
        }
    }
}

void TWinControl::Realign() {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    AlignControls();
}

// ---- The window -------------------------------------------------------------------------------

HWND TWinControl::Handle() {
    HandleNeeded();
    return handle_;
}

void TWinControl::HandleNeeded() {
    if (handle_) return;
    if (Parent()) Parent()->HandleNeeded();
    if (!handle_) CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params = TCreateParams{};
    Params.Caption = Caption().c_str();
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS | (Visible() ? WS_VISIBLE : 0) | (Enabled() ? 0 : WS_DISABLED);
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    if (Parent()) {
        Params.WndParent = Parent()->Handle();
    } else {
        // A control asked for its window without a parent gets a window of its own, off-screen
        // when there is no display.
        Params.Style = WS_POPUP | WS_CLIPSIBLINGS | (Visible() ? WS_VISIBLE : 0) | (Enabled() ? 0 : WS_DISABLED);
    }
    std::strncpy(Params.WinClassName, ClassName().c_str(), sizeof Params.WinClassName - 1);
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    // One window class per control class, registered on first use.
    static std::set<std::string> registered;
    if (registered.insert(params.WinClassName).second) {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &TWinControl::InitWndProc;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);  // what shows where no control chose a cursor
        wc.lpszClassName = params.WinClassName;
        RegisterClassA(&wc);
    }
    HWND h = CreateWindowExA(params.ExStyle, params.WinClassName, params.Caption, params.Style, params.X,
                             params.Y, params.Width, params.Height, params.WndParent, nullptr, nullptr, this);
    if (!h) {
        handle_ = nullptr;
        throw EOutOfResources("Error creating window for " + (Name().empty() ? ClassName() : Name()));
    }
}

void TWinControl::CreateHandle() {
    if (!handle_) {
        notifiedWidth_ = notifiedHeight_ = -1;
        CreateWnd();
    }
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->CreateHandle();
}

void TWinControl::DestroyWnd() { DestroyWindow(handle_); }

void TWinControl::DestroyHandle() {
    if (!handle_) return;
    DestroyWnd();
    handle_ = nullptr;  // WM_NCDESTROY cleared it already unless the platform refused
}

void TWinControl::RecreateWnd() {
    if (!handle_) return;
    DestroyHandle();
    CreateHandle();
}

LRESULT TWinControl::InitWndProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    TWinControl* self;
    if (Msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(LParam);
        self = static_cast<TWinControl*>(cs->lpCreateParams);
        self->handle_ = Window;
        SetWindowLongPtrA(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcA(Window, Msg, WParam, LParam);
    TMessage m{};
    m.Msg = Msg;
    m.WParam = WParam;
    m.LParam = LParam;
    self->WndProc(m);
    return m.Result;
}

void TWinControl::WndProc(TMessage& Message) { TControl::WndProc(Message); }

void TWinControl::DefaultHandler(void* Message) {
    auto* m = static_cast<TMessage*>(Message);
    if (handle_) m->Result = DefWindowProcA(handle_, m->Msg, m->WParam, m->LParam);
}

void TWinControl::WMNCDestroy(TMessage& Message) {
    DefaultHandler(&Message);
    SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
    handle_ = nullptr;
}

// The window's place and size as the platform has them now: the control's own SetBounds, or the
// window system (the user resized or moved a form). The bounds are taken before WM_SIZE, which
// the default handling sends, lays out the children from them.
void TWinControl::WMWindowPosChanged(TMessage& Message) {
    if (const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam)) {
        left_ = pos->x;
        top_ = pos->y;
        width_ = pos->cx;
        height_ = pos->cy;
    }
    DefaultHandler(&Message);
}

void TWinControl::WMSize(TWMSize& Message) {
    DefaultHandler(&Message);
    if (Message.Width == notifiedWidth_ && Message.Height == notifiedHeight_) return;
    notifiedWidth_ = Message.Width;
    notifiedHeight_ = Message.Height;
    Realign();
    if (!ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::WMPaint(TWMPaint& Message) {
    if (Message.DC) {
        PaintWindow(Message.DC);
        return;
    }
    // An exception from the painting code goes on to whoever asked for the paint; the paint DC
    // goes back in any case.
    struct PaintScope {
        HWND window;
        PAINTSTRUCT ps{};
        HDC dc;
        explicit PaintScope(HWND w) : window(w), dc(BeginPaint(w, &ps)) {}
        ~PaintScope() { EndPaint(window, &ps); }
    } paint(handle_);
    if (HPALETTE palette = GetPalette()) {
        SelectPalette(paint.dc, palette, FALSE);
        RealizePalette(paint.dc);
    }
    PaintWindow(paint.dc);
}

void TWinControl::PaintWindow(HDC DC) { (void)DC; }

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    bool sized = AWidth != Width() || AHeight != Height();
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (handle_) {
        SetWindowPos(handle_, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (sized) {
        Realign();
    }
}

void TWinControl::SetVisible(bool Value) {
    if (Value == Visible()) return;
    if (!Value && Parent()) RemoveFocus(false);
    TControl::SetVisible(Value);
    if (handle_) ShowWindow(handle_, Value ? SW_SHOW : SW_HIDE);
}

// The window follows through CM_ENABLEDCHANGED (TControl); a control that loses the focus this
// way gives it back to its form first.
void TWinControl::SetEnabled(bool Value) {
    if (Value == Enabled()) return;
    if (!Value && Parent()) RemoveFocus(false);
    TControl::SetEnabled(Value);
}

void TWinControl::Invalidate() {
    if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

void TWinControl::Update() {
    if (handle_) UpdateWindow(handle_);
}

void TWinControl::Repaint() {
    if (!handle_ || !Visible()) return;
    Invalidate();
    Update();
}

// ---- TCustomControl ---------------------------------------------------------------------------

TClass TCustomControl::StaticClass() {
    static const TMetaClass meta{"TCustomControl", &TWinControl::StaticClass, "Controls", nullptr};
    return &meta;
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TCustomControl::~TCustomControl() { delete canvas_; }

// The canvas draws on the window: while Paint runs on the paint DC, otherwise on a DC of the
// window taken when needed.
TCanvas* TCustomControl::Canvas() {
    if (!canvas_) canvas_ = new TWindowCanvas([this] { return Handle(); });
    return canvas_;
}

void TCustomControl::PaintWindow(HDC DC) {
    struct CanvasScope {
        TCanvas* canvas;
        CanvasScope(TCanvas* c, HDC dc) : canvas(c) { canvas->SetHandle(dc); }
        ~CanvasScope() { canvas->SetHandle(nullptr); }
    } scope(Canvas(), DC);
    Paint();
}

}  // namespace vcl
