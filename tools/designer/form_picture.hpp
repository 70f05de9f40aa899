// The picture of a design-mode form, composed the way the form shows it: the form's background,
// each windowed control on it at its place (children over their parent, clipped to it, later
// siblings over earlier ones). A control whose window carries an OpenGL pixel format shows what
// its window presents; a control that paints itself (a TCustomControl: panels, labels, buttons,
// check boxes, edits) what its Paint drew on its window; any other windowed control (the form)
// shows its Color, resolved with ColorToRGB. Controls whose Visible is false are left out, as their windows show nothing.
// A stand-in for a control of a class this program does not have shows as a labelled outline
// ("Name: TClass") at its bounds, over its parent's background; non-visual components show as
// the designer places them: a small labelled box at their Left and Top.
#pragma once

#include <string>
#include <vector>

#include <vcl/Controls.hpp>
#include <vcl/FormTree.hpp>

#include "png_image.hpp"

namespace designer {

// Creates the windows of Root and its controls (pixel formats, rendering contexts) and paints
// each control once (Repaint), so every OpenGL surface has presented a frame.
void PaintForm(vcl::TWinControl* Root);

// Where a non-visual component sits on the form in the designer.
struct ComponentMark {
    std::string name;
    int left = 0, top = 0;
};

// The marks of the non-visual components of Root, placed by the Left and Top that File (the tree
// Root was read from) gives them.
std::vector<ComponentMark> NonVisualMarks(vcl::TComponent* Root, const vcl::FormObject& File);

// Composes the picture of Root, Width x Height, with the marks over it. Call PaintForm first.
Surface ComposeFormPicture(vcl::TWinControl* Root, const std::vector<ComponentMark>& Marks = {});

}  // namespace designer
