// The drawing the standard controls share: 3-D edges in the button-face colours, the dotted focus
// rectangle, and painting through an offscreen bitmap so that a window takes a whole paint at once.
#pragma once

#include <functional>

#include "vcl/Graphics.hpp"

namespace vcl::controls {

// Width rings just inside Rect: the top and left sides in TopColor, the bottom and right ones in
// BottomColor. Rect shrinks to what lies inside them.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

// A push button's two-ring edge, raised (highlight and light over dark shadow and shadow) or
// pushed in (a dark frame round a shadow ring).
void DrawButtonEdge(TCanvas* Canvas, TRect& Rect, bool Pushed);
// The sunken two-ring edge of an edit field or a check box's box.
void DrawSunkenEdge(TCanvas* Canvas, TRect& Rect);
// The focus rectangle: every other pixel of its outline in the inverse of what is under it.
void DrawFocusRect(TCanvas* Canvas, const TRect& Rect);

// Runs Draw on a bitmap of Width x Height and copies the result onto Target at (0, 0).
void PaintBuffered(TCanvas* Target, int Width, int Height, const std::function<void(TCanvas*)>& Draw);

}  // namespace vcl::controls
