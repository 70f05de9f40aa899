// The drag under way, in the framework's order: OnStartDrag when it begins; then, for each pointer
// move past the threshold, dsDragLeave to the control the pointer left, dsDragEnter to the one it
// came into, and dsDragMove to the one it is over (whose Accept chooses the cursor: the source's
// DragCursor, else crNoDrop); at the end dsDragLeave to that control, OnDragDrop there when the
// drag was dropped and it accepted, and last OnEndDrag on the source. The state is cleared before
// the end's events run, so Dragging is false inside them and a handler may start a new drag.
#include "controls/drag_tracking.hpp"

#include <cstdlib>
#include <memory>

#include "vcl/Forms.hpp"

namespace vcl {
namespace {

struct Drag {
    TControl* source = nullptr;
    TDragObject* object = nullptr;
    bool ownsObject = false;
    bool active = false;  // the threshold was passed (or the drag began at once)
    bool accepted = false;  // the last dsDragMove's answer
    int threshold = DefaultDragThreshold;
    TPoint start;
};

Drag g_drag;

// What OnDragOver and OnDragDrop see as Source: a control dragged as itself is that control.
TObject* SourceOf(TDragObject* object) {
    if (auto* c = dynamic_cast<TDragControlObject*>(object)) return c->Control();
    return object;
}

void ShowCursor(TCursor cursor) { ::vcl::SetCursor(Screen->Cursors(cursor)); }

// The source's own cursor again, over its window (where the mouse messages went while it held
// the capture); the window the pointer is over shows its own with the next move.
void RestoreCursor(TControl* source) {
    auto* w = dynamic_cast<TWinControl*>(source);
    if (w && w->HandleAllocated())
        SendMessageA(w->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(w->Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

}  // namespace

TControl* DragTracking::Source() { return g_drag.source; }

void DragTracking::Begin(TControl* Control, bool Immediate, int Threshold, TPoint Start) {
    g_drag = Drag{};
    g_drag.source = Control;
    TDragObject* object = nullptr;
    try {
        Control->DoStartDrag(object);
    } catch (...) {
        g_drag = Drag{};
        throw;
    }
    if (g_drag.source != Control) return;  // OnStartDrag cancelled it
    g_drag.ownsObject = object == nullptr;
    g_drag.object = object ? object : new TDragControlObject(Control);
    g_drag.threshold = Threshold;
    g_drag.start = Start;
    g_drag.object->dragPos_ = Start;
    Control->SetMouseCapture(true);
    if (Immediate) {
        g_drag.active = true;
        MoveTo(Start);
    }
}

bool DragTracking::Over(TDragObject* object, TControl* Target, TDragState State, TPoint Pos) {
    object->dragTargetPos_ = Target->ScreenToClient(Pos);
    bool accept = false;
    Target->DragOver(SourceOf(object), object->dragTargetPos_.x, object->dragTargetPos_.y, State, accept);
    return accept;
}

void DragTracking::SetTarget(TControl* Target, TPoint Pos) {
    TDragObject* object = g_drag.object;
    if (TControl* old = object->dragTarget_) {
        Over(object, old, dsDragLeave, Pos);
        if (g_drag.object != object) return;  // a handler ended the drag
    }
    object->dragTarget_ = Target;
    g_drag.accepted = false;
    if (Target) Over(object, Target, dsDragEnter, Pos);
}

void DragTracking::MoveTo(TPoint Pos) {
    TDragObject* object = g_drag.object;
    if (!object) return;
    if (!g_drag.active) {
        if (std::abs(Pos.x - g_drag.start.x) < g_drag.threshold && std::abs(Pos.y - g_drag.start.y) < g_drag.threshold)
            return;
        g_drag.active = true;
    }
    object->dragPos_ = Pos;
    TControl* target = FindDragTarget(Pos, false);
    if (target != object->dragTarget_) {
        SetTarget(target, Pos);
        if (g_drag.object != object) return;
    }
    bool accepted = target && Over(object, target, dsDragMove, Pos);
    if (g_drag.object != object) return;
    g_drag.accepted = accepted;
    ShowCursor(object->GetDragCursor(accepted, Pos.x, Pos.y));
}

void DragTracking::Done(bool Drop) {
    if (!g_drag.source) return;
    Drag drag = g_drag;
    g_drag = Drag{};
    std::unique_ptr<TDragObject> owned(drag.ownsObject ? drag.object : nullptr);
    TControl* source = drag.source;
    source->clicked_ = false;  // the press that began it is no click
    source->SetMouseCapture(false);
    RestoreCursor(source);

    TDragObject* object = drag.object;
    TControl* target = object ? object->dragTarget_ : nullptr;
    if (!object) return;  // OnStartDrag had not finished
    const TPoint pos = object->dragPos_;
    bool dropped = false;
    if (target) {
        Over(object, target, dsDragLeave, pos);
        dropped = Drop && drag.active && drag.accepted;
        if (dropped) target->DragDrop(SourceOf(object), object->dragTargetPos_.x, object->dragTargetPos_.y);
    }
    if (dropped) object->Finished(target, object->dragTargetPos_.x, object->dragTargetPos_.y, true);
    else object->Finished(nullptr, 0, 0, false);
}

bool DragMouseMessage(TControl* Receiver, const TWMMouse& Message) {
    if (!g_drag.object || g_drag.source != Receiver) return false;
    const TPoint at = Receiver->ClientToScreen(TPoint(Message.XPos, Message.YPos));
    switch (Message.Msg) {
    case WM_MOUSEMOVE: DragTracking::MoveTo(at); break;
    case WM_LBUTTONUP: DragTracking::Done(true); break;  // where the last move left it
    default: break;  // other buttons change nothing while dragging
    }
    return true;
}

bool DragKeyMessage(const MSG& Message) {
    if (!g_drag.object || Message.message != WM_KEYDOWN || Message.wParam != VK_ESCAPE) return false;
    DragTracking::Done(false);
    return true;
}

void DragCaptureLost(TControl* Control) {
    if (g_drag.object && g_drag.source == Control) DragTracking::Done(false);
}

void ForgetDragControl(const TControl* Control) { DragTracking::Forget(Control); }

void DragTracking::Forget(const TControl* Control) {
    if (g_drag.source == Control) {
        if (g_drag.ownsObject) delete g_drag.object;
        g_drag = Drag{};
        return;
    }
    if (g_drag.object && g_drag.object->dragTarget_ == Control) g_drag.object->dragTarget_ = nullptr;
}

}  // namespace vcl
