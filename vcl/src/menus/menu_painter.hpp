// Draws a menu window's picture: the classic raised frame on the button face, each row's check
// mark or radio dot, caption (its accelerator underlined, the default item in bold), shortcut
// and sub-menu arrow; the highlighted row in the highlight colours; disabled items embossed grey.
#pragma once

#include "menus/menu_layout.hpp"

namespace vcl::menus {

void PaintMenu(TCanvas& canvas, const MenuLayout& layout, int highlighted);

}  // namespace vcl::menus
