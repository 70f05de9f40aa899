/*
 * Stacks the visible sub-items of a menu item into rows and finds the row under a point.
 * LayOutMenu first walks down the items, placing rows and noting the widest caption and shortcut,
 * then derives the menu's width from them. RowAt searches the finished rows, so its result indexes
 * layout.rows, which is not the item's index in its parent once a hidden item comes before it.
 */
#include "menus/menu_layout.hpp"

#include <algorithm>

namespace vcl::menus {
namespace {

// The default item's caption is measured in bold, as it is drawn.
int CaptionWidth(TCanvas& canvas, const TMenuItem& item) {
    const TFontStyles style = canvas.Font()->Style();
    TFontStyles bold = style;
    if (item.Default()) canvas.Font()->SetStyle(bold << fsBold);
    const int w = canvas.TextWidth(StripHotkey(item.Caption()));
    canvas.Font()->SetStyle(style);
    return w;
}

}  // namespace

MenuLayout LayOutMenu(const TMenuItem& parent, TCanvas& canvas) {
    MenuLayout layout;
    const int rowHeight = std::max(canvas.TextHeight("Wg") + 6, 18);
    int captions = 0, shortcuts = 0;
    int y = kFrame;
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem* item = parent.Items(i);
        if (!item->Visible()) continue;
        const int h = item->IsLine() ? kSeparatorHeight : rowHeight;
        // The right edge stays 0 until the loop has seen all captions and the width is known.
        layout.rows.push_back({item, TRect(kFrame, y, 0, y + h)});
        y += h;
        if (item->IsLine()) continue;
        captions = std::max(captions, CaptionWidth(canvas, *item));
        if (item->ShortCut() != scNone) shortcuts = std::max(shortcuts, canvas.TextWidth(ShortCutToText(item->ShortCut())));
    }
    layout.captionLeft = kFrame + kCheckGutter;
    // The gap is added only when some item has a shortcut.
    layout.shortcutRight = layout.captionLeft + captions + (shortcuts ? kShortcutGap + shortcuts : 0);
    layout.width = std::max(layout.shortcutRight + kArrowGutter + kFrame, 60);
    layout.height = std::max(y + kFrame, 2 * kFrame + 4);
    for (MenuRow& row : layout.rows) row.rect.right = layout.width - kFrame;
    return layout;
}

int RowAt(const MenuLayout& layout, int x, int y) {
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        const TRect& r = layout.rows[i].rect;
        // Right and bottom edges are excluded, so a point on the border of two rows belongs to the
        // lower one.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(i);
    }
    return -1;
}

bool Selectable(const MenuRow& row) { return !row.item->IsLine(); }

}  // namespace vcl::menus
