// The picture of a design-mode form, composed the way the form shows it: the form's background,
// each windowed control on it at its place (children over their parent, clipped to it, later
// siblings over earlier ones). A control whose window carries an OpenGL pixel format shows what
// its window presents; any other windowed control (the form, a panel) shows its Color, resolved
// with ColorToRGB. Controls whose Visible is false are left out, as their windows show nothing.
#pragma once

#include <vcl/Controls.hpp>

#include "png_image.hpp"

namespace designer {

// Creates the windows of Root and its controls (pixel formats, rendering contexts) and paints
// each control once (Repaint), so every OpenGL surface has presented a frame.
void PaintForm(vcl::TWinControl* Root);

// Composes the picture of Root, Width x Height. Call PaintForm first.
Surface ComposeFormPicture(vcl::TWinControl* Root);

}  // namespace designer
