/*
 * Creates popups through the shared window-surface path.
 */
#include "backends/x11/popup_surface.hpp"

#include "backends/x11/window_surface.hpp"

namespace vcl::backends::x11 {

Surface* CreatePopupSurface(int width, int height) {
    // A null parent puts it under the root window.
    return CreateWindowSurface(nullptr, width, height, WindowRole::Popup);
}

}  // namespace vcl::backends::x11
