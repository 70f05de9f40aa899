/*
 * Builds a small tree of windows and makes the backend events that tests deliver to them. The
 * constructor ends by emptying the queue, so a test does not meet messages left from creation. The
 * destructor stops logging and releases the capture before it destroys the top window, then
 * empties the queue again. The event builders only fill in a struct, which the caller has to
 * deliver.
 */
#include "input_scene.hpp"

#include "win32/window_events.hpp"
#include "window_system_spy.hpp"

namespace win32test {

InputScene::InputScene() {
    top = CreateTestWindow(200, 150, WS_VISIBLE);
    MoveWindow(top, 10, 20, 200, 150, TRUE);
    child = CreateTestWindow(40, 30, WS_CHILD | WS_VISIBLE, top);
    MoveWindow(child, 30, 40, 40, 30, TRUE);
    dbl = CreateWindowExA(0, DoubleClickClassName(), "", WS_CHILD | WS_VISIBLE, 100, 40, 50, 50, top, nullptr,
                          nullptr, nullptr);
    TakeAll([](UINT) { return false; });
}

InputScene::~InputScene() {
    StopLogging();
    ReleaseCapture();
    DestroyWindow(top);
    TakeAll([](UINT) { return false; });
}

backends::WindowEvent PointerEvent(backends::WindowEventKind kind, HWND hwnd, int x, int y, unsigned state,
                                   DWORD time, backends::MouseButton button) {
    POINT screen{x, y};
    // With the child at screen (40, 60), its point (1, 1) becomes (41, 61) on the screen.
    ClientToScreen(hwnd, &screen);
    backends::WindowEvent e{};
    e.kind = kind;
    e.surface = SurfaceOf(hwnd);
    e.time = time;
    e.x = x, e.y = y;
    e.rootX = screen.x, e.rootY = screen.y;
    e.state = state;
    e.button = button;
    return e;
}

backends::WindowEvent KeyEvent(backends::WindowEventKind kind, HWND hwnd, unsigned vk, char32_t character,
                               unsigned state, bool repeat) {
    backends::WindowEvent e{};
    e.kind = kind;
    e.surface = SurfaceOf(hwnd);
    e.virtualKey = vk;
    e.character = character;
    e.state = state;
    e.repeat = repeat;
    return e;
}

backends::WindowEvent WindowChange(backends::WindowEventKind kind, HWND hwnd, int x, int y, int width, int height) {
    backends::WindowEvent e{};
    e.kind = kind;
    e.surface = SurfaceOf(hwnd);
    e.x = x, e.y = y, e.width = width, e.height = height;
    return e;
}

}  // namespace win32test
