// Where WM_CONTEXTMENU asks for a control's context menu: the screen point of the right click, or
// the pointer when the keyboard asked (Shift+F10, the Menu key: -1, -1).
#pragma once

#include "vcl/Controls.hpp"

namespace vcl::menus {

POINT ContextMenuPoint(const TMessage& Message);

}  // namespace vcl::menus
