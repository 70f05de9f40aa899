// Windows to feed input to, and the events the x11 backend would report over them.
//
//   screen:  top at (10, 20), 200 x 150
//            child at (30, 40) in top, 40 x 30        (screen 40, 60)
//            dbl   at (100, 40) in top, 50 x 50, CS_DBLCLKS (screen 110, 60)
#pragma once

#include <vector>

#include "backends/backend.hpp"
#include "win32_fixture.hpp"

namespace win32test {

enum class Role { Top, Child, Dbl };

struct InputScene {
    InputScene();
    ~InputScene();
    InputScene(const InputScene&) = delete;
    InputScene& operator=(const InputScene&) = delete;

    HWND Of(Role r) const { return r == Role::Top ? top : r == Role::Child ? child : dbl; }

    HWND top = nullptr, child = nullptr, dbl = nullptr;
};

// A pointer event at (x, y) in hwnd, its screen position filled in from the window's place.
backends::WindowEvent PointerEvent(backends::WindowEventKind kind, HWND hwnd, int x, int y, unsigned state = 0,
                                   DWORD time = 0, backends::MouseButton button = backends::MouseButton::Left);
backends::WindowEvent KeyEvent(backends::WindowEventKind kind, HWND hwnd, unsigned vk, char32_t character,
                               unsigned state = 0, bool repeat = false);
backends::WindowEvent WindowChange(backends::WindowEventKind kind, HWND hwnd, int x = 0, int y = 0, int width = 0,
                                   int height = 0);

// Every message the queue gives with PM_REMOVE (paints validated on the way, keys translated as a
// program's loop translates them) whose id passes keep.
template <class Keep>
std::vector<MSG> TakeAll(Keep keep) {
    std::vector<MSG> out;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_PAINT) ValidateRect(m.hwnd, nullptr);
        TranslateMessage(&m);
        if (keep(m.message)) out.push_back(m);
    }
    return out;
}
inline bool IsMouse(UINT m) { return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || m == WM_MOUSELEAVE; }
inline bool IsKey(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

inline int LowSigned(DWORD_PTR v) { return static_cast<SHORT>(LOWORD(v)); }
inline int HighSigned(DWORD_PTR v) { return static_cast<SHORT>(HIWORD(v)); }

}  // namespace win32test
