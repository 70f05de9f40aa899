#include "controls/measuring_canvas.hpp"

namespace vcl::controls {

TCanvas* MeasuringCanvas(TFont* Font) {
    // Never destroyed: measuring may happen while the program's statics are going at exit.
    static TBitmap* const measure = new TBitmap();
    measure->Canvas()->SetFont(Font);
    return measure->Canvas();
}

}  // namespace vcl::controls
