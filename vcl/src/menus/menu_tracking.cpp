/*
 * Runs a popup menu as a modal loop on the calling thread. TrackPopupMenu opens the first level,
 * captures the mouse and feeds key and mouse messages to a Tracker, which moves the highlight,
 * opens and closes levels and finally sets done, with chosen if an item was picked. The open
 * levels form a stack from outermost to innermost: keys act on the innermost, the mouse on
 * whichever level is under the pointer. g_running points at the Tracker for the length of the
 * call, which is how the query functions at the end find the open windows.
 */
#include "menus/menu_tracking.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "menus/menu_window.hpp"
#include "vcl/Messages.hpp"

namespace vcl::menus {
namespace {

// One hook for the whole program, while g_running is kept per thread.
std::function<void(HWND, int)> g_openedHook;
class Tracker;
// Points at a local of TrackPopupMenu, so it must be reset before that function returns.
thread_local Tracker* g_running = nullptr;  // the menu open on this thread, if any

// An item whose sub-items are all hidden counts as a plain item: it opens nothing and can be
// chosen.
bool HasVisibleItems(const TMenuItem& item) {
    for (int i = 0; i < item.Count(); ++i)
        if (item.Items(i)->Visible()) return true;
    return false;
}

bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }
bool IsMouseMessage(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
bool IsButtonDown(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
           m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
}
bool IsButtonUp(UINT m) { return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP; }

// Mouse positions are relative to the window that got the message and can be negative while the
// mouse is captured. The cast to SHORT keeps the sign: a low word of 0xFFFB is -5, not 65531.
POINT ScreenPointOf(const MSG& m) {
    POINT p{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(m.lParam))),
            static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(m.lParam)))};
    ClientToScreen(m.hwnd, &p);
    return p;
}

// The right and bottom edges are outside, so windows that only touch share no point.
bool Contains(const TRect& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Keeps a window of w x h whose wanted corner is (x, y) on the screen.
POINT OnScreen(int x, int y, int w, int h) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // The outer max wins when the window is larger than the screen: its top-left corner stays
    // visible. On a screen 800 wide, a window of 200 wanted at 700 moves to 600, and one of 900
    // goes to 0.
    return {std::max(0, std::min(x, sw - w)), std::max(0, std::min(y, sh - h))};
}

// The state of one open menu. Input handlers only set done and leave the closing to the loop in
// TrackPopupMenu, so the first level lives until the loop has ended.
class Tracker {
public:
    bool done = false;
    TMenuItem* chosen = nullptr;
    // The index is the level's depth. The vector owns the windows, so removing an entry destroys
    // its window.
    std::vector<std::unique_ptr<MenuWindow>> levels;

    // Returns false when no window could be made. With a screen 600 high, a menu of 150 wanted at
    // y = 500 would end at 650, so it is moved up to 350.
    bool Open(TMenuItem& items, int x, int y, TPopupAlignment alignment) {
        auto window = std::make_unique<MenuWindow>(items);
        if (!window->Handle()) return false;
        const int w = window->Width(), h = window->Height();
        if (alignment == paRight) x -= w;
        else if (alignment == paCenter) x -= w / 2;
        // Below the point when it fits, else above it.
        if (y + h > GetSystemMetrics(SM_CYSCREEN)) y -= h;
        const POINT at = OnScreen(x, y, w, h);
        return Push(std::move(window), at, false);
    }

    void Mouse(const MSG& m) {
        // Wheel messages carry screen coordinates, unlike the other mouse messages, so the
        // conversion below would be wrong for them.
        if (m.message == WM_MOUSEWHEEL || m.message == WM_MOUSEHWHEEL) return;
        const POINT p = ScreenPointOf(m);
        const int level = LevelAt(p);
        if (IsButtonDown(m.message)) {
            if (level < 0) done = true;  // a press outside every level closes the menu
            // A press inside a level does nothing yet; the release decides.
            return;
        }
        if (level < 0) return;  // outside: what is highlighted stays
        const int row = levels[static_cast<std::size_t>(level)]->RowAtScreen(p);
        if (m.message == WM_MOUSEMOVE) Hover(level, row);
        else if (IsButtonUp(m.message) && row >= 0) Activate(level, row, false);
    }

    void Key(const MSG& m) {
        // TranslateMessage posts the character as a message of its own after the key press, so
        // letters are handled here and the switch below sees only virtual keys.
        if (m.message == WM_CHAR || m.message == WM_SYSCHAR) return Accelerator(static_cast<char>(m.wParam));
        if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return;
        const int last = static_cast<int>(levels.size()) - 1;
        MenuWindow& top = *levels.back();
        switch (m.wParam) {
        case VK_DOWN: Step(top, +1); break;
        case VK_UP: Step(top, -1); break;
        case VK_RIGHT:
            if (top.Highlighted() >= 0 && OpensSubmenu(top, top.Highlighted())) OpenSubmenu(last, top.Highlighted(), true);
            break;
        case VK_LEFT:
            if (last > 0) CloseFrom(last);
            break;
        case VK_ESCAPE:
            if (last > 0) CloseFrom(last);
            else done = true;
            break;
        case VK_RETURN:
            if (top.Highlighted() >= 0) Activate(last, top.Highlighted(), true);
            break;
        case VK_MENU:  // Alt leaves the menu, as it leaves a menu bar
            done = true;
            break;
        default: break;
        }
    }

    // The level must not exceed the number of open levels, as resize would then add null windows.
    void CloseFrom(int level) { levels.resize(static_cast<std::size_t>(level)); }

private:
    // notify: tell the hook now (the first level is told once it has the capture).
    bool Push(std::unique_ptr<MenuWindow> window, POINT at, bool notify = true) {
        // A failed window is destroyed here with its unique_ptr, and the stack stays as it was.
        if (!window->Handle()) return false;
        window->Show(at.x, at.y);
        levels.push_back(std::move(window));
        // Called after the push, so a hook that asks for OpenMenuWindows already finds this window
        // in the list.
        if (notify && g_openedHook) g_openedHook(levels.back()->Handle(), static_cast<int>(levels.size()) - 1);
        return true;
    }

    int LevelAt(POINT p) const {
        // Innermost first, because a sub-menu overlaps its parent's frame and may cover more of it
        // near the screen's edge.
        for (int i = static_cast<int>(levels.size()) - 1; i >= 0; --i)
            if (Contains(levels[static_cast<std::size_t>(i)]->ScreenRect(), p)) return i;
        return -1;
    }

    static TMenuItem* ItemOf(const MenuWindow& w, int row) {
        return w.Layout().rows[static_cast<std::size_t>(row)].item;
    }
    static bool OpensSubmenu(const MenuWindow& w, int row) {
        TMenuItem* item = ItemOf(w, row);
        return item->Enabled() && HasVisibleItems(*item);
    }

    // The sub-items of the level's row, beside it: to the right of the level, or to its left
    // where the screen ends.
    void OpenSubmenu(int level, int row, bool highlightFirst) {
        // Deeper levels go first, so that the new window becomes the entry right after its parent.
        // The reference to the parent stays good through the push, since the vector holds pointers
        // and only these move.
        CloseFrom(level + 1);
        const MenuWindow& parent = *levels[static_cast<std::size_t>(level)];
        auto window = std::make_unique<MenuWindow>(*ItemOf(parent, row));
        const TRect outer = parent.ScreenRect();
        const TRect& r = parent.Layout().rows[static_cast<std::size_t>(row)].rect;
        // The two frames overlap by kFrame. With a parent from 150 to 250 and a sub-menu 100 wide,
        // x is 247; on a screen of 300 that would end at 347, so it flips to 150 - 100 + 3 = 53.
        int x = outer.right - kFrame;
        if (x + window->Width() > GetSystemMetrics(SM_CXSCREEN)) x = outer.left - window->Width() + kFrame;
        const POINT at = OnScreen(x, outer.top + r.top - kFrame, window->Width(), window->Height());
        if (!Push(std::move(window), at)) return;
        if (highlightFirst) Step(*levels.back(), +1);
    }

    // Keeps the open sub-menu in step with the pointer: any row that opens none, a separator or
    // the frame closes the deeper levels.
    void Hover(int level, int row) {
        MenuWindow& w = *levels[static_cast<std::size_t>(level)];
        if (row >= 0 && !Selectable(w.Layout().rows[static_cast<std::size_t>(row)])) row = -1;
        w.SetHighlighted(row);
        const bool subOpen = levels.size() > static_cast<std::size_t>(level) + 1;
        if (row >= 0 && OpensSubmenu(w, row)) {
            // Mouse moves arrive in a stream, so a sub-menu that already belongs to this row is
            // left alone instead of being rebuilt each time.
            if (!subOpen || &levels[static_cast<std::size_t>(level) + 1]->Parent() != ItemOf(w, row))
                OpenSubmenu(level, row, false);
        } else if (subOpen) {
            CloseFrom(level + 1);
        }
    }

    // Enter, or a release on the row: a row with sub-items opens them, a plain enabled row is
    // chosen and ends the menu.
    void Activate(int level, int row, bool byKeyboard) {
        MenuWindow& w = *levels[static_cast<std::size_t>(level)];
        const MenuRow& r = w.Layout().rows[static_cast<std::size_t>(row)];
        if (!Selectable(r)) return;
        w.SetHighlighted(row);
        if (HasVisibleItems(*r.item)) {
            const bool open = levels.size() > static_cast<std::size_t>(level) + 1 &&
                              &levels[static_cast<std::size_t>(level) + 1]->Parent() == r.item;
            // A click on a row whose sub-menu is already open changes nothing, while the keyboard
            // opens it afresh to put the highlight on its first selectable row.
            if (r.item->Enabled() && (!open || byKeyboard)) OpenSubmenu(level, row, byKeyboard);
            return;
        }
        if (!r.item->Enabled()) return;
        chosen = r.item;
        done = true;
    }

    static void Step(MenuWindow& w, int direction) {
        const int n = static_cast<int>(w.Layout().rows.size());
        int i = w.Highlighted();
        // With nothing highlighted, start just outside the rows, so that Down lands on the first
        // and Up on the last.
        if (i < 0) i = direction > 0 ? -1 : n;
        for (int tries = 0; tries < n; ++tries) {
            // Adding n before the second remainder keeps the index from going negative: with 5
            // rows, Up from 0 gives -1, then 4. The loop makes at most n tries, so it ends even if
            // no row is selectable, and with no rows the division is not reached.
            i = ((i + direction) % n + n) % n;
            if (Selectable(w.Layout().rows[static_cast<std::size_t>(i)])) {
                w.SetHighlighted(i);
                return;
            }
        }
    }

    void Accelerator(char typed) {
        const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
        if (!key) return;
        MenuWindow& top = *levels.back();
        const auto& rows = top.Layout().rows;
        std::vector<int> matches;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (Selectable(rows[i]) && GetHotkey(rows[i].item->Caption()) == key) matches.push_back(static_cast<int>(i));
        if (matches.empty()) return;
        // A single match acts like Enter on that row, while several only move the highlight and
        // leave the choice to the user.
        if (matches.size() == 1) return Activate(static_cast<int>(levels.size()) - 1, matches[0], true);
        // The matches are in ascending order, so this finds the first one after the highlight.
        // With matches 1, 4 and 6, a highlight on 4 goes to 6, on 6 back to 1, and -1 goes to 1.
        auto next = std::upper_bound(matches.begin(), matches.end(), top.Highlighted());
        top.SetHighlighted(next == matches.end() ? matches.front() : *next);
    }
};

}  // namespace

TMenuItem* TrackPopupMenu(TMenuItem& Items, int x, int y, TPopupAlignment alignment) {
    if (g_running || !HasVisibleItems(Items)) return nullptr;  // one menu at a time
    Tracker tracker;
    g_running = &tracker;  // from the first window on, as the hook may ask about it
    if (!tracker.Open(Items, x, y, alignment)) {
        g_running = nullptr;
        return nullptr;
    }
    const HWND first = tracker.levels.front()->Handle();
    // Remembered after the first level is shown, as the loop ends the menu once the active window
    // differs from this.
    const HWND active = GetActiveWindow();
    SetCapture(first);
    if (g_openedHook) g_openedHook(first, 0);
    while (!tracker.done) {
        MSG m;
        // The null window takes messages for all windows of the thread, so the rest of the program
        // keeps painting and its timers keep running.
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) {
            // The quit message was removed by the peek, so it is posted again; otherwise the outer
            // loop would never see it.
            PostQuitMessage(static_cast<int>(m.wParam));  // for the loop that runs the program
            break;
        }
        TranslateMessage(&m);  // accelerator letters come as the characters their keys type
        // Key and mouse messages are consumed here and not dispatched, so no window procedure
        // receives them while the menu is open.
        if (IsKeyMessage(m.message)) tracker.Key(m);
        else if (IsMouseMessage(m.message)) tracker.Mouse(m);
        else DispatchMessageA(&m);
        // Another window took the mouse, or the program lost the activation: the menu goes.
        if (GetCapture() != first || GetActiveWindow() != active) break;
    }
    g_running = nullptr;
    // Released only if it is still ours; another window may have taken it, which is one of the
    // reasons the loop ends.
    if (GetCapture() == first) ReleaseCapture();
    tracker.CloseFrom(0);
    // A loop left by a break without done gives null, as does a menu closed by Escape or an
    // outside press, which set done but leave chosen null.
    return tracker.done ? tracker.chosen : nullptr;
}

void SetMenuOpenedHook(std::function<void(HWND window, int level)> hook) { g_openedHook = std::move(hook); }

std::vector<HWND> OpenMenuWindows() {
    std::vector<HWND> out;
    if (g_running)
        for (const auto& level : g_running->levels) out.push_back(level->Handle());
    return out;
}

// Also empty when the window is not one of the open levels on this thread.
TRect MenuRowRect(HWND window, int row) {
    if (!g_running) return {};
    for (const auto& level : g_running->levels) {
        if (level->Handle() != window) continue;
        if (row < 0 || row >= static_cast<int>(level->Layout().rows.size())) return {};
        return level->Layout().rows[static_cast<std::size_t>(row)].rect;
    }
    return {};
}

}  // namespace vcl::menus
