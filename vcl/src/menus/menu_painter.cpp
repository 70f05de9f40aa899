/*
 * Paints a whole menu from a finished layout, so the picture depends only on that layout, the
 * items and the highlighted index. PaintMenu fills the background, draws the frame and then hands
 * each row to PaintRow, which uses the small helpers for marks, captions and arrows. They all
 * share the canvas's pen, brush and font, so each step sets what it needs, and some steps rely on
 * the brush being clear when text is drawn.
 */
#include "menus/menu_painter.hpp"

namespace vcl::menus {
namespace {

void Line(TCanvas& c, TColor color, int x1, int y1, int x2, int y2) {
    c.Pen()->SetColor(color);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// Two bevels: light top-left over dark bottom-right, the outer one a shade stronger.
void RaisedFrame(TCanvas& c, int w, int h) {
    // LineTo leaves out its end point, so the dark lines run one pixel further, to h and w, to
    // fill the bottom-right corner. They come after the light ones and take over the pixels where
    // both meet.
    Line(c, clBtnFace, 0, 0, w - 1, 0);
    Line(c, clBtnFace, 0, 0, 0, h - 1);
    Line(c, clWindowFrame, w - 1, 0, w - 1, h);
    Line(c, clWindowFrame, 0, h - 1, w, h - 1);
    Line(c, clBtnHighlight, 1, 1, w - 2, 1);
    Line(c, clBtnHighlight, 1, 1, 1, h - 2);
    Line(c, clBtnShadow, w - 2, 1, w - 2, h - 1);
    Line(c, clBtnShadow, 1, h - 2, w - 1, h - 2);
}

void CheckMark(TCanvas& c, TColor color, const TRect& row) {
    // The second stroke starts on the last pixel of the first: x to x + 2 going down, then x + 2
    // to x + 6 going up, as end points are not drawn.
    const int x = row.left + 5, y = row.top + row.Height() / 2 - 1;
    for (int d = 0; d < 3; ++d) {  // three pixels thick: down-right two steps, then up-right four
        Line(c, color, x, y + d - 1, x + 3, y + d + 2);
        Line(c, color, x + 2, y + d + 1, x + 7, y + d - 4);
    }
}

// Two overlapping rectangles, 5 by 7 and 7 by 5, make a 7 by 7 dot without its corners. The brush
// is left solid, so the caller has to clear it before drawing text.
void RadioDot(TCanvas& c, TColor color, const TRect& row) {
    const int cx = row.left + 8, cy = row.top + row.Height() / 2;
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(color);
    c.FillRect(TRect(cx - 2, cy - 3, cx + 3, cy + 4));
    c.FillRect(TRect(cx - 3, cy - 2, cx + 4, cy + 3));
}

// A small triangle pointing right.
void SubmenuArrow(TCanvas& c, TColor color, const TRect& row) {
    const int x = row.right - 10, cy = row.top + row.Height() / 2;
    // Columns of 7, 5, 3 and 1 pixels, the end point of each line being left out.
    for (int i = 0; i < 4; ++i) Line(c, color, x + i, cy - 3 + i, x + i, cy + 4 - i);
}

// The caption with its accelerator underlined.
void Caption(TCanvas& c, const AnsiString& caption, int x, int y, TColor color) {
    const AnsiString shown = StripHotkey(caption);
    c.Font()->SetColor(color);
    c.TextOut(x, y, shown);
    if (!GetHotkey(caption)) return;
    // The accelerator's place in the shown text: the characters before its '&', doubles undone.
    std::size_t amp = 0;
    // For "A && &B" the double at 2 is skipped and amp becomes 5; the text before it strips to "A
    // & ", four characters, so the fifth shown one is underlined. An '&' at the very end marks
    // nothing, as it has no letter after it.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == '&' && caption[i + 1] == '&') { ++i; continue; }
        if (caption[i] == '&') { amp = i; break; }
    }
    const AnsiString before = StripHotkey(AnsiString(caption.substr(0, amp)));
    const int left = x + c.TextWidth(before);
    // Measured as the width of the prefix including the letter, so both ends come from the same
    // kind of measurement.
    const int right = x + c.TextWidth(AnsiString(shown.substr(0, before.size() + 1)));
    const int underline = y + c.TextHeight(shown) - 2;
    Line(c, color, left, underline, right, underline);
}

void PaintRow(TCanvas& c, const MenuLayout& layout, const MenuRow& row, bool highlighted) {
    const TRect& r = row.rect;
    TMenuItem& item = *row.item;
    // A separator returns before the fill below, so it keeps the background PaintMenu gave it and
    // shows no highlight.
    if (item.IsLine()) {
        const int y = r.top + r.Height() / 2 - 1;
        Line(c, clBtnShadow, r.left + 1, y, r.right - 1, y);
        Line(c, clBtnHighlight, r.left + 1, y + 1, r.right - 1, y + 1);
        return;
    }
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(highlighted ? clHighlight : clBtnFace);
    c.FillRect(r);
    const TColor text = highlighted ? clHighlightText : clMenuText;
    // Set for every row, plain or bold, so that the default item's bold does not carry over to the
    // next row; it must come before the text is measured.
    TFontStyles style;
    if (item.Default()) style << fsBold;
    c.Font()->SetStyle(style);
    // With a solid brush the text would fill its own background, and the second pass of a disabled
    // row would wipe out the first.
    c.Brush()->SetStyle(bsClear);
    const int textY = r.top + (r.Height() - c.TextHeight("Wg")) / 2;
    const AnsiString shortcut = item.ShortCut() != scNone ? ShortCutToText(item.ShortCut()) : AnsiString();
    auto drawAll = [&](int dx, TColor color) {
        Caption(c, item.Caption(), layout.captionLeft + dx, textY + dx, color);
        if (!shortcut.empty()) {
            c.Font()->SetColor(color);
            c.TextOut(layout.shortcutRight - c.TextWidth(shortcut) + dx, textY + dx, shortcut);
        }
        if (item.Checked() && item.RadioItem()) RadioDot(c, color, TRect(r.left + dx, r.top + dx, r.right, r.bottom));
        else if (item.Checked()) CheckMark(c, color, TRect(r.left + dx, r.top + dx, r.right, r.bottom));
        // RadioDot may have left the brush solid, and another pass of text can follow.
        c.Brush()->SetStyle(bsClear);
        if (item.Count() > 0) SubmenuArrow(c, color, TRect(r.left, r.top + dx, r.right + dx, r.bottom));
    };
    // A disabled row under the highlight gets a single grey pass, without the light copy beneath.
    if (!item.Enabled() && !highlighted) {
        drawAll(1, clBtnHighlight);  // the emboss under the grey
        drawAll(0, clBtnShadow);
    } else {
        drawAll(0, item.Enabled() ? text : clBtnShadow);
    }
}

}  // namespace

// Repaints everything on each call. A highlighted value of -1 equals no row index, so no row is
// lit.
void PaintMenu(TCanvas& canvas, const MenuLayout& layout, int highlighted) {
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(clBtnFace);
    canvas.FillRect(TRect(0, 0, layout.width, layout.height));
    canvas.Pen()->SetWidth(1);
    RaisedFrame(canvas, layout.width, layout.height);
    for (std::size_t i = 0; i < layout.rows.size(); ++i)
        PaintRow(canvas, layout, layout.rows[i], static_cast<int>(i) == highlighted);
    canvas.Font()->SetStyle({});
}

}  // namespace vcl::menus
