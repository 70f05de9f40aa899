// A canvas for measuring text outside a paint (where the caret goes, which character a click
// hits, a label's AutoSize). One memory canvas serves the whole program, set to the font asked
// for: a bitmap made for each measurement would make a device context every time the caret moves.
// The controls run on the program's main thread only, as the framework's do.
#pragma once

#include "vcl/Graphics.hpp"

namespace vcl::controls {

// The measuring canvas, with Font's attributes; valid until the next call.
TCanvas* MeasuringCanvas(TFont* Font);

}  // namespace vcl::controls
