// THintWindow: a popup window (WS_POPUP with WS_EX_TOPMOST and WS_EX_TOOLWINDOW: outside the
// window manager, never activated) that shows one line of hint text in the classic look: a black
// 1-pixel border, the text 2 pixels in from it, on the hint colour, drawn with the window's canvas.
#include <memory>

#include "controls/bevel.hpp"
#include "vcl/Controls.hpp"
#include "vcl/Forms.hpp"

namespace vcl {
namespace {
constexpr int kBorder = 1;
constexpr int kTextInsetX = 3, kTextInsetY = 1;  // inside the border
}  // namespace

struct THintWindow::Face {
    TBitmap bitmap;
};

TClass THintWindow::StaticClass() {
    static const TMetaClass meta{"THintWindow", &TCustomControl::StaticClass, "Controls", nullptr};
    return &meta;
}

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner), face_(new Face) {
    SetVisible(false);
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
}

THintWindow::~THintWindow() {
    DestroyHandle();
    delete face_;
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | (Visible() ? WS_VISIBLE : 0);
    Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    Params.WndParent = nullptr;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const AnsiString& AHint) {
    TCanvas* canvas = face_->bitmap.Canvas();
    canvas->SetFont(Font());
    TSize text = canvas->TextExtent(AHint);
    int width = text.cx + 2 * (kBorder + kTextInsetX);
    if (width > MaxWidth) width = MaxWidth;
    return TRect(0, 0, width, text.cy + 2 * (kBorder + kTextInsetY));
}

void THintWindow::ActivateHint(const TRect& Rect, const AnsiString& AHint) {
    SetCaption(AHint);
    SetBounds(Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top);
    HandleNeeded();
    SetVisible(true);
    Repaint();
}

// What ends a hint: a key, a mouse button, the application being activated or deactivated.
bool THintWindow::IsHintMsg(const MSG& Msg) {
    const UINT m = Msg.message;
    return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m > WM_MOUSEMOVE && m <= WM_MOUSELAST) ||
           m == WM_ACTIVATE || m == CM_ACTIVATE || m == CM_DEACTIVATE;
}

void THintWindow::PaintFace(TCanvas* Canvas) {
    const TRect all = ClientRect();
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clBlack);
    Canvas->FillRect(all);
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(TRect(all.left + kBorder, all.top + kBorder, all.right - kBorder, all.bottom - kBorder));
    Canvas->SetFont(Font());
    Canvas->TextOut(kBorder + kTextInsetX, kBorder + kTextInsetY, Caption());
}

void THintWindow::Paint() {
    controls::PaintBuffered(Canvas(), Width(), Height(), [this](TCanvas* c) { PaintFace(c); });
}

}  // namespace vcl
