// TCanvas's text, outlines and lines, drawn with Pango and cairo on the canvas's DC.
#include <algorithm>
#include <cstdlib>

#include "graphics/canvas_surface.hpp"
#include "graphics/color_pixels.hpp"
#include "graphics/text_layout.hpp"
#include "vcl/Graphics.hpp"

namespace vcl {
namespace {

// Draws text, boxes and lines by handing DrawWithCairo a rectangle and a callback. The rectangle
// has to cover whatever the callback paints, because just those pixels are read from the DC and
// put back. The callbacks take colours and styles from the canvas's font, pen and brush, and
// TextOut, MoveTo and LineTo share the pen position.
void SetSource(cairo_t* cr, TColor color) {
    const graphics::Pixel p = graphics::PixelFromColor(color);
    cairo_set_source_rgb(cr, (p >> 16 & 0xFF) / 255.0, (p >> 8 & 0xFF) / 255.0, (p & 0xFF) / 255.0);
}

// An extent of zero or less paints nothing, so callers may subtract borders without checking the
// result.
void FillBox(cairo_t* cr, int x, int y, int w, int h, TColor color) {
    if (w <= 0 || h <= 0) return;
    SetSource(cr, color);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

TRect Normalised(const TRect& r) {
    return TRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom));
}

}  // namespace

TSize TCanvas::TextExtent(const AnsiString& Text) { return graphics::TextLayout(*font_, Text).Extent(); }

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
    const TSize size = TextExtent(Text);
    // Italic and large faces reach past their logical box: the area drawn through has room.
    const int margin = std::max<int>(2, size.cy / 2);
    // Text 40 wide and 16 high at (100, 50) has a margin of 8, so the area runs from (92, 42) to
    // (148, 74).
    const TRect area(X - margin, Y - margin, X + size.cx + margin, Y + size.cy + margin);
    graphics::DrawWithCairo(Handle(), area, [&](cairo_t* cr) {
        // The background covers the logical box, not the margin around it.
        if (brush_->Style() == bsSolid) FillBox(cr, X, Y, size.cx, size.cy, brush_->Color());
        graphics::TextLayout(*font_, Text, cr).Draw(X, Y);
    });
    // The next LineTo or pen-relative drawing starts at the right end of the text's top edge;
    // TextRect leaves the pen where it was.
    penPos_ = TPoint(X + size.cx, Y);
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const AnsiString& Text) {
    const TRect r = Normalised(Rect);
    graphics::DrawWithCairo(Handle(), r, [&](cairo_t* cr) {
        cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
        // The clip cuts off glyphs that reach past the rectangle, wherever X and Y place the text.
        cairo_clip(cr);
        if (brush_->Style() == bsSolid) FillBox(cr, r.left, r.top, r.Width(), r.Height(), brush_->Color());
        graphics::TextLayout(*font_, Text, cr).Draw(X, Y);
    });
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    const TRect r = Normalised(TRect(X1, Y1, X2, Y2));
    graphics::DrawWithCairo(Handle(), r, [&](cairo_t* cr) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        const int w = r.Width(), h = r.Height();
        // The border is capped at half the shorter side, rounded up: a 5 x 3 box with a pen of 4
        // gets min(4, 3, 2) = 2, which already covers its full height.
        const int pen = pen_->Style() == psClear ? 0 : std::min({pen_->Width(), (w + 1) / 2, (h + 1) / 2});
        if (pen > 0) FillBox(cr, r.left, r.top, w, h, pen_->Color());
        if (brush_->Style() == bsSolid) FillBox(cr, r.left + pen, r.top + pen, w - 2 * pen, h - 2 * pen, brush_->Color());
    });
}

void TCanvas::MoveTo(int X, int Y) { penPos_ = TPoint(X, Y); }

// The pixels of a Bresenham line from the pen position up to, not including, (X, Y); a wider pen
// puts a square of its width centred on each.
void TCanvas::LineTo(int X, int Y) {
    const TPoint from = penPos_;
    // The position moves before the early return, so a clear pen still advances it.
    penPos_ = TPoint(X, Y);
    if (pen_->Style() == psClear || (from.x == X && from.y == Y)) return;
    // An even width cannot be centred exactly: a pen of 4 has 1 pixel before the point and 2 after
    // it, a pen of 3 has 1 on each side.
    const int pen = pen_->Width(), before = (pen - 1) / 2;
    const TRect area(std::min<int>(from.x, X) - before, std::min<int>(from.y, Y) - before,
                     std::max<int>(from.x, X) - before + pen, std::max<int>(from.y, Y) - before + pen);
    graphics::DrawWithCairo(Handle(), area, [&](cairo_t* cr) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        SetSource(cr, pen_->Color());
        int x = from.x, y = from.y;
        const int dx = std::abs(X - x), dy = -std::abs(Y - y), sx = x < X ? 1 : -1, sy = y < Y ? 1 : -1;
        int err = dx + dy;
        // From (0, 0) to (3, 1), dx is 3, dy is -1 and err starts at 2; the loop places (0, 0),
        // (1, 0) and (2, 1), then stops on reaching the end point.
        while (x != X || y != Y) {
            cairo_rectangle(cr, x - before, y - before, pen, pen);
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x += sx;
            if (e2 <= dx) err += dx, y += sy;
        }
        // The squares are gathered in one path and filled once, however much they overlap.
        cairo_fill(cr);
    });
}

}  // namespace vcl
