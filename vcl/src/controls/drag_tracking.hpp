// The drag under way: there is one pointer, so one drag at a time. The control that started it
// holds the mouse capture, and its mouse messages come here instead of becoming its own mouse
// events; the message loop hands Escape here too.
#pragma once

#include "vcl/Controls.hpp"

namespace vcl {

struct DragTracking {
    // Starts dragging Control from screen point Start (OnStartDrag first); immediate, or once the
    // pointer has moved Threshold pixels from Start.
    static void Begin(TControl* Control, bool Immediate, int Threshold, TPoint Start);
    // The pointer is at screen point Pos: the control under it hears dsDragEnter / dsDragMove and
    // the one it left dsDragLeave; the cursor follows the answer.
    static void MoveTo(TPoint Pos);
    // Ends the drag: dsDragLeave to the control under the pointer, OnDragDrop there when Drop and
    // it accepted, then OnEndDrag on the source (a null target unless the drop was taken).
    static void Done(bool Drop);
    static TControl* Source();
    // Control is going away: see ForgetDragControl.
    static void Forget(const TControl* Control);

private:
    static void SetTarget(TControl* Target, TPoint Pos);
    static bool Over(TDragObject* Object, TControl* Target, TDragState State, TPoint Pos);
};

// A mouse message that reached Receiver while Receiver is being dragged: moves go to the drag,
// the left button's release drops. True when the drag took the message.
bool DragMouseMessage(TControl* Receiver, const TWMMouse& Message);
// A key message on its way to the focused control; true when the drag took it (Escape cancels).
bool DragKeyMessage(const MSG& Message);
// The mouse capture left Control: a drag of it cannot go on.
void DragCaptureLost(TControl* Control);
// Control is being destroyed: a drag of it ends (no events reach it), and it is no target any more.
void ForgetDragControl(const TControl* Control);

}  // namespace vcl
