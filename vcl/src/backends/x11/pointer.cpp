/*
 * Gives windows their cursors, and reads and grabs the pointer, over the connection that Open()
 * returns; without one, nothing is done. Cursors are made on first request and shared by all
 * windows through a table under its own lock.
 */
#include "backends/x11/pointer.hpp"

#include <X11/cursorfont.h>

#include <array>
#include <mutex>

#include "backends/x11/window_surface.hpp"
#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {
namespace {

// Relies on Hidden being the last shape. A shape added before it needs its glyph at the same
// position below, or later shapes shift and the last one falls to glyph 0, XC_X_cursor.
constexpr int kShapeCount = static_cast<int>(PointerShape::Hidden) + 1;

// The cursor font's glyph for each shape, in the order of PointerShape (Hidden has none).
constexpr std::array<unsigned, kShapeCount - 1> kFontGlyphs = {
    XC_left_ptr,            // Arrow
    XC_xterm,               // IBeam
    XC_watch,               // Wait
    XC_crosshair,           // Cross
    XC_sb_up_arrow,         // UpArrow
    XC_bottom_right_corner, // SizeNWSE: the diagonal from top left to bottom right
    XC_bottom_left_corner,  // SizeNESW
    XC_sb_h_double_arrow,   // SizeWE
    XC_sb_v_double_arrow,   // SizeNS
    XC_fleur,               // SizeAll
    XC_X_cursor,            // No
    XC_hand2,               // Hand
    XC_watch,               // AppStarting
    XC_question_arrow,      // Help
};

std::mutex g_cursorLock;
// Indexed by shape; 0 marks a cursor not made yet.
std::array<::Cursor, kShapeCount> g_cursors{};

::Cursor MakeCursor(const Connection& c, PointerShape shape) {
    if (shape != PointerShape::Hidden) return XCreateFontCursor(c.x, kFontGlyphs[static_cast<int>(shape)]);
    // The one zero bit serves as image and as mask, and a clear mask bit draws nothing, so the
    // colour has no effect.
    static const char kNoPixel[1] = {0};
    const ::Pixmap blank = XCreateBitmapFromData(c.x, c.root, kNoPixel, 1, 1);
    XColor black{};
    const ::Cursor cursor = XCreatePixmapCursor(c.x, blank, blank, &black, &black, 0, 0);
    // The server allows the pixmap to be freed once the cursor exists.
    XFreePixmap(c.x, blank);
    return cursor;
}

::Cursor CursorFor(const Connection& c, PointerShape shape) {
    const int index = static_cast<int>(shape);
    // Hidden passes this check although it has no glyph; MakeCursor handles it before indexing
    // kFontGlyphs.
    if (index < 0 || index >= kShapeCount) return 0;
    std::lock_guard<std::mutex> g(g_cursorLock);
    if (!g_cursors[index]) g_cursors[index] = MakeCursor(c, shape);
    return g_cursors[index];
}

}  // namespace

void SetSurfaceCursor(Surface* surface, PointerShape shape) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!s || !c) return;
    if (const ::Cursor cursor = CursorFor(*c, shape)) {
        XDefineCursor(c->x, s->window, cursor);
        // Xlib buffers requests, so without the flush the new cursor could wait until later
        // traffic.
        XFlush(c->x);
    }
}

bool QueryPointer(int* rootX, int* rootY) {
    const Connection* c = Open();
    if (!c) return false;
    ::Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned state = 0;
    // On failure the caller's variables keep their values.
    if (!XQueryPointer(c->x, c->root, &root, &child, &x, &y, &windowX, &windowY, &state)) return false;
    if (rootX) *rootX = x;
    if (rootY) *rootY = y;
    return true;
}

void GrabPointer(Surface* surface, bool grab) {
    WindowSurface* s = AsWindowSurface(surface);
    const Connection* c = Open();
    if (!s || !c) return;
    if (grab) {
        constexpr unsigned kMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                                   LeaveWindowMask;
        // Asynchronous modes keep pointer and keyboard events flowing during the grab; the two
        // zeros neither confine the pointer nor change its cursor.
        XGrabPointer(c->x, s->window, True, kMask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
    } else {
        // Ends this client's grab, whichever of its windows took it.
        XUngrabPointer(c->x, CurrentTime);
    }
    XFlush(c->x);
}

}  // namespace vcl::backends::x11
