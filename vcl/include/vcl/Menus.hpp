// Menus: only what controls refer to: the popup menu a control's PopupMenu property names.
#pragma once

#include "vcl/Classes.hpp"

namespace vcl {

class TPopupMenu : public TComponent {
    VCL_DECLARE_CLASS(TPopupMenu, TComponent)

public:
    explicit TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}
};

}  // namespace vcl
