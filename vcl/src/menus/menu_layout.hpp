// Where each visible item of a menu window goes: a column of rows inside a raised frame, each row
// with a gutter for the check mark, the caption, the shortcut right-aligned, and a gutter for the
// arrow of a sub-menu. Separators are short rows of their own. Measured with the canvas's font,
// in bold for the default item.
#pragma once

#include <vector>

#include "vcl/Graphics.hpp"
#include "vcl/Menus.hpp"

namespace vcl::menus {

struct MenuRow {
    TMenuItem* item;
    TRect rect;  // in the menu window
};

struct MenuLayout {
    std::vector<MenuRow> rows;
    int width = 0;
    int height = 0;
    int shortcutRight = 0;  // where shortcuts end (they are right-aligned there)
    int captionLeft = 0;
};

constexpr int kFrame = 3;         // the raised frame around the rows
constexpr int kCheckGutter = 18;  // left of the captions
constexpr int kArrowGutter = 18;  // right of the shortcuts
constexpr int kShortcutGap = 24;  // between the widest caption and the widest shortcut
constexpr int kSeparatorHeight = 8;

MenuLayout LayOutMenu(const TMenuItem& parent, TCanvas& canvas);

// The row of the layout at (x, y) of the window, -1 when none.
int RowAt(const MenuLayout& layout, int x, int y);

// Whether the row's item can be highlighted by the keyboard (not a separator).
bool Selectable(const MenuRow& row);

}  // namespace vcl::menus
