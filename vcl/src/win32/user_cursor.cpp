// The standard cursors and the one shown: LoadCursorA, SetCursor, GetCursor.
#include <array>
#include <mutex>

#include "backends/backend.hpp"
#include "win32/handles.hpp"
#include "win32/last_error.hpp"
#include "win32/message_queue.hpp"
#include "win32/window.hpp"

namespace vcl::win32 {
namespace {

// The object behind an HCURSOR: one of the window system's standard shapes.
struct Cursor : HandleObject {
    explicit Cursor(backends::PointerShape s) : shape(s) {}
    backends::PointerShape shape;
};

struct StandardCursor {
    LPCSTR id;
    backends::PointerShape shape;
};

using backends::PointerShape;
const std::array<StandardCursor, 14> kStandardCursors = {{
    {IDC_ARROW, PointerShape::Arrow},       {IDC_IBEAM, PointerShape::IBeam},
    {IDC_WAIT, PointerShape::Wait},         {IDC_CROSS, PointerShape::Cross},
    {IDC_UPARROW, PointerShape::UpArrow},   {IDC_SIZENWSE, PointerShape::SizeNWSE},
    {IDC_SIZENESW, PointerShape::SizeNESW}, {IDC_SIZEWE, PointerShape::SizeWE},
    {IDC_SIZENS, PointerShape::SizeNS},     {IDC_SIZEALL, PointerShape::SizeAll},
    {IDC_NO, PointerShape::No},             {IDC_HAND, PointerShape::Hand},
    {IDC_APPSTARTING, PointerShape::AppStarting}, {IDC_HELP, PointerShape::Help},
}};

// Made on first use and kept for the life of the process, as the system's own cursors are.
HCURSOR StandardCursorHandle(std::size_t index) {
    static std::mutex lock;
    static std::array<HCURSOR, kStandardCursors.size()> handles{};
    std::lock_guard<std::mutex> g(lock);
    if (!handles[index])
        handles[index] = RegisterAs<HCURSOR>(HandleKind::Cursor, std::make_unique<Cursor>(kStandardCursors[index].shape));
    return handles[index];
}

// Tells the backend to show the thread's cursor over the window the mouse is in, when that is
// not what it shows there already.
void ShowCursorInMouseWindow(ThreadInput& in) {
    Window* w = LookupWindow(in.mouseWindow);
    if (!w || !w->surface) return;
    if (in.cursorShownIn == in.mouseWindow && in.cursorShown == in.cursor) return;
    Cursor* c = LookupAs<Cursor>(HandleKind::Cursor, in.cursor);
    backends::Active().SetSurfaceCursor(w->surface, c ? c->shape : PointerShape::Hidden);
    in.cursorShownIn = in.mouseWindow;
    in.cursorShown = in.cursor;
}

}  // namespace
}  // namespace vcl::win32

namespace vcl {

// Only the standard cursors exist: a module has no cursor resources here.
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
    if (!hInstance)
        for (std::size_t i = 0; i < win32::kStandardCursors.size(); ++i)
            if (win32::kStandardCursors[i].id == lpCursorName) return win32::StandardCursorHandle(i);
    return win32::FailWith<HCURSOR>(ERROR_INVALID_PARAMETER, nullptr);
}

HCURSOR SetCursor(HCURSOR hCursor) {
    if (hCursor && !win32::LookupAs<win32::Cursor>(win32::HandleKind::Cursor, hCursor))
        return win32::FailWith<HCURSOR>(ERROR_INVALID_HANDLE, nullptr);
    win32::ThreadInput& in = win32::ThisThreadInput();
    HCURSOR previous = in.cursor;
    in.cursor = hCursor;
    win32::ShowCursorInMouseWindow(in);
    return previous;
}

HCURSOR GetCursor() { return win32::ThisThreadInput().cursor; }

}  // namespace vcl
