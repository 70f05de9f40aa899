// The drag objects and TControl's side of a drag: BeginDrag / EndDrag / Dragging and the events
// that the drag raises on the controls it passes.
#include "controls/drag_tracking.hpp"
#include "vcl/Forms.hpp"

namespace vcl {

TCursor TDragObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? crDrag : crNoDrop; }

void TDragObject::Finished(TObject*, int, int, bool) {}

TCursor TDragControlObject::GetDragCursor(bool Accepted, int, int) {
    return Accepted ? control_->DragCursor() : crNoDrop;
}

void TDragControlObject::Finished(TObject* Target, int X, int Y, bool) { control_->DoEndDrag(Target, X, Y); }

void CancelDrag() { DragTracking::Done(false); }

// A form is no thing to drag; a second BeginDrag while this control is dragged changes nothing.
void TControl::BeginDrag(bool Immediate, int Threshold) {
    if (dynamic_cast<TCustomForm*>(this)) throw EInvalidOperation("A form cannot be dragged");
    if (DragTracking::Source()) return;
    POINT at{0, 0};
    GetCursorPos(&at);
    DragTracking::Begin(this, Immediate, Threshold < 0 ? DefaultDragThreshold : Threshold, at);
}

void TControl::EndDrag(bool Drop) {
    if (Dragging()) DragTracking::Done(Drop);
}

bool TControl::Dragging() const { return DragTracking::Source() == this; }

void TControl::DoStartDrag(TDragObject*& DragObject) {
    if (onStartDrag_) onStartDrag_(this, DragObject);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = false;
    if (onDragOver_) {
        Accept = true;
        onDragOver_(this, Source, X, Y, State, Accept);
    }
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
    if (onDragDrop_) onDragDrop_(this, Source, X, Y);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
    if (onEndDrag_) onEndDrag_(this, Target, X, Y);
}

}  // namespace vcl
