// TPrinter's canvas: a TCanvas bound to the printer's device context, so what it draws lands on the
// current page.
#include "print/printer_state.hpp"
#include "vcl/Graphics.hpp"

namespace vcl {

void PrinterCanvasDelete::operator()(TCanvas* canvas) const { delete canvas; }

void TPrinter::State::ResetCanvas() {
    if (canvas) canvas->SetHandle(dc);
}

TCanvas* TPrinter::Canvas() {
    State& s = *state_;
    s.SyncDC();
    if (!s.canvas) {
        s.canvas.reset(new TCanvas);
        s.canvas->SetHandle(s.dc);
    }
    return s.canvas.get();
}

}  // namespace vcl
