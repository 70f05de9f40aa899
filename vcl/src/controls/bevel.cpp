// 3-D edges, focus rectangles and buffered painting.
#include "controls/bevel.hpp"

namespace vcl::controls {

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    TBrush* brush = Canvas->Brush();
    brush->SetStyle(bsSolid);
    // Each pass draws one ring and moves all four sides of Rect in by a pixel, so a Width too
    // large for the rectangle stops once no area is left.
    for (int i = 0; i < Width && Rect.Width() > 0 && Rect.Height() > 0; ++i) {
        const TRect r = Rect;
        brush->SetColor(TopColor);
        Canvas->FillRect(TRect(r.left, r.top, r.right - 1, r.top + 1));
        Canvas->FillRect(TRect(r.left, r.top, r.left + 1, r.bottom - 1));
        brush->SetColor(BottomColor);
        // The bottom and right strips run the full length and so take the two shared corners: in a
        // 10 x 10 rectangle the top strip covers x 0 to 8, and pixel (9, 0) belongs to the right
        // side.
        Canvas->FillRect(TRect(r.left, r.bottom - 1, r.right, r.bottom));
        Canvas->FillRect(TRect(r.right - 1, r.top, r.right, r.bottom));
        Rect = TRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    }
}

void DrawButtonEdge(TCanvas* Canvas, TRect& Rect, bool Pushed) {
    if (Pushed) {
        Frame3D(Canvas, Rect, cl3DDkShadow, cl3DDkShadow, 1);
        Frame3D(Canvas, Rect, clBtnShadow, clBtnShadow, 1);
        return;
    }
    Frame3D(Canvas, Rect, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(Canvas, Rect, cl3DLight, clBtnShadow, 1);
}

void DrawSunkenEdge(TCanvas* Canvas, TRect& Rect) {
    Frame3D(Canvas, Rect, clBtnShadow, clBtnHighlight, 1);
    Frame3D(Canvas, Rect, cl3DDkShadow, cl3DLight, 1);
}

void DrawFocusRect(TCanvas* Canvas, const TRect& Rect) {
    if (Rect.Width() <= 0 || Rect.Height() <= 0) return;
    auto invert = [&](int x, int y) { Canvas->SetPixel(x, y, ColorToRGB(Canvas->GetPixel(x, y)) ^ 0xFFFFFF); };
    // Clockwise from the top-left corner, one pixel drawn and one left, so corners join as the
    // pattern runs round.
    int step = 0;
    auto dot = [&](int x, int y) {
        if (step++ % 2 == 0) invert(x, y);
    };
    // Each side leaves its last pixel to the next one, since inverting a corner twice would
    // restore it. A 4 x 3 rectangle has 3 + 2 + 3 + 2 = 10 outline pixels, of which 5 are
    // inverted.
    for (int x = Rect.left; x < Rect.right - 1; ++x) dot(x, Rect.top);
    for (int y = Rect.top; y < Rect.bottom - 1; ++y) dot(Rect.right - 1, y);
    for (int x = Rect.right - 1; x > Rect.left; --x) dot(x, Rect.bottom - 1);
    for (int y = Rect.bottom - 1; y > Rect.top; --y) dot(Rect.left, y);
}

void PaintBuffered(TCanvas* Target, int Width, int Height, const std::function<void(TCanvas*)>& Draw) {
    if (Width <= 0 || Height <= 0) return;
    TBitmap buffer;
    buffer.SetSize(Width, Height);
    // With Target's font in the buffer, Draw measures and writes text as it would on Target. The
    // whole buffer is copied back, so Draw has to paint the full area.
    buffer.Canvas()->SetFont(Target->Font());
    Draw(buffer.Canvas());
    const TRect all(0, 0, Width, Height);
    Target->CopyRect(all, buffer.Canvas(), all);
}

}  // namespace vcl::controls
