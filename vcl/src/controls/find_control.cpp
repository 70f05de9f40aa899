// Controls found by their window and by a point on the screen.
#include "vcl/Controls.hpp"

namespace vcl {

// Only windows of TWinControl's window procedure carry a control in their user data.
TWinControl* FindControl(HWND Handle) {
    if (!Handle) return nullptr;
    if (GetWindowLongPtrA(Handle, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&TWinControl::InitWndProc))
        return nullptr;
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrA(Handle, GWLP_USERDATA));
}

namespace {

bool Takes(const TControl* c, bool allowDisabled) { return c->Visible() && (allowDisabled || c->Enabled()); }

// A control without a window of its own lies on its parent's; the last one in the list is on top.
TControl* ChildWithoutWindowAt(TWinControl* parent, TPoint client, bool allowDisabled) {
    for (int i = parent->ControlCount() - 1; i >= 0; --i) {
        TControl* c = parent->Controls(i);
        if (dynamic_cast<TWinControl*>(c) || !Takes(c, allowDisabled)) continue;
        if (client.x >= c->Left() && client.y >= c->Top() && client.x < c->Left() + c->Width() &&
            client.y < c->Top() + c->Height())
            return c;
    }
    return nullptr;
}

}  // namespace

// The window under the point, climbing from a window that is no control's (or, unless
// AllowDisabled, a disabled control) to its parent.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
    HWND h = WindowFromPoint(Pos);
    TWinControl* w = nullptr;
    for (; h; h = GetParent(h)) {
        w = FindControl(h);
        if (w && Takes(w, AllowDisabled)) break;
        w = nullptr;
    }
    if (!w) return nullptr;
    if (TControl* c = ChildWithoutWindowAt(w, w->ScreenToClient(Pos), AllowDisabled)) return c;
    return w;
}

}  // namespace vcl
