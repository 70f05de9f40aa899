// Creating and destroying windows; parents; window longs and text.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "backends/backend.hpp"
#include "vcl/Messages.hpp"
#include "win32/dc.hpp"
#include "win32/last_error.hpp"
#include "win32/message_queue.hpp"
#include "win32/platform_required.hpp"
#include "win32/timers.hpp"
#include "win32/window.hpp"
#include "win32/window_class.hpp"
#include "win32/window_events.hpp"
#include "win32/window_lifetime.hpp"

namespace vcl::win32 {

// Builds windows, links them into a tree of parents and children, takes them down again, and reads
// or changes their stored values and text. Creation gives a window its surface, then its handle,
// then its place in the lists of its parent and its thread's queue, and only then sends it
// messages; destruction sends the closing messages and undoes those steps. A message can run a
// window procedure that destroys the window, so a Window pointer must be looked up afresh from the
// handle after sending. The lock returned here is held while a window's handle is unregistered.
std::mutex& WindowLifetimeLock() {
    // Allocated once and not freed, so the mutex still exists for code that runs during static
    // destruction.
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

namespace {

// Used together when the width is CW_USEDEFAULT.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// Atomic because windows may be created on several threads at once. Serials start at 1, since the
// counter is raised before it is read.
std::atomic<std::uint64_t> g_windowsCreated{0};

// Pins a value to what half of an LPARAM can hold: 70000 becomes 65535, where a bare cast would
// wrap it to 4464.
WORD ClampWord(int v) { return static_cast<WORD>(std::clamp(v, 0, 0xFFFF)); }

// Keeps the order of the remaining handles and does nothing when h is absent.
void Erase(std::vector<HWND>& list, HWND h) {
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

// The window and its descendants, parents before children, leaving out any already being
// destroyed (their own DestroyWindow sees to them).
void CollectForDestruction(HWND h, std::vector<HWND>& out) {
    Window* w = LookupWindow(h);
    // Stopping at a marked window also leaves out everything below it, as its children are not
    // visited.
    if (!w || w->destroying) return;
    out.push_back(h);
    for (HWND c : w->children) CollectForDestruction(c, out);
}

// Declared early because it and FreeWindow call each other: freeing a window may have to destroy
// children that appeared late.
void SendDestroyMessages(HWND hwnd);

// Gives back everything the window holds, after WM_NCDESTROY; the handle dies here.
void FreeWindow(HWND h) {
    Window* w = LookupWindow(h);
    if (!w) return;
    // Children made while the window was being destroyed go with it.
    for (HWND c : std::vector<HWND>(w->children))
        if (LookupWindow(c)) SendDestroyMessages(c);
    // DiscardWindowDC does not touch this list, so the loop may walk it directly. FreeWindowDC
    // would erase entries from it during the walk.
    for (HDC dc : w->dcs) DiscardWindowDC(dc);
    w->dcs.clear();
    ForgetInputOf(h);
    KillWindowTimers(*w->queue, h);
    // A top-level window has no parent to look up, and a parent that is already gone has no list
    // to correct.
    if (Window* parent = LookupWindow(w->parent)) Erase(parent->children, h);
    {
        // The queue's window list is changed under the queue's lock, here and in CreateWindowExA.
        // The lock is dropped before the backend is called.
        std::lock_guard<std::mutex> g(w->queue->lock);
        Erase(w->queue->windows, h);
    }
    // The surface goes while the handle is still registered; the pointer is then cleared so that
    // nothing reaches the destroyed surface through the window.
    if (w->surface) {
        UnmapSurface(w->surface);
        backends::Active().DestroySurface(w->surface);
    }
    w->surface = nullptr;
    // Declared outside the locked block, so the Window object is deleted only after the lifetime
    // lock has been released.
    std::unique_ptr<HandleObject> dead;
    {
        std::lock_guard<std::mutex> g(WindowLifetimeLock());
        dead = UnregisterHandle(HandleKind::Window, ToHandleValue(h));
    }
}

// WM_DESTROY parents first, then WM_NCDESTROY children first, each window freed after its
// WM_NCDESTROY.
void SendDestroyMessages(HWND hwnd) {
    // The list is fixed before any message goes out. For A with children B and C, and D under B,
    // it is A, B, D, C: WM_DESTROY goes in that order and WM_NCDESTROY in reverse, C, D, B, A.
    std::vector<HWND> order;
    CollectForDestruction(hwnd, order);
    // Marked only after collecting, since collecting skips marked windows. From here a
    // DestroyWindow call on one of them returns TRUE without starting over.
    for (HWND h : order)
        if (Window* w = LookupWindow(h)) w->destroying = true;
    for (HWND h : order)
        if (LookupWindow(h)) SendMessageA(h, WM_DESTROY, 0, 0);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // A handler that ran earlier in this function may have led to this window being freed, so
        // each handle is checked again before use.
        if (!LookupWindow(*it)) continue;
        SendMessageA(*it, WM_NCDESTROY, 0, 0);
        FreeWindow(*it);
    }
}

// Climbs the parent links from candidate. A null ancestor never matches, because the loop ends
// before a null handle is compared, and a handle that is no longer a window ends the climb with
// false.
bool IsDescendantOrSelf(HWND candidate, HWND ancestor) {
    for (HWND h = candidate; h; ) {
        if (h == ancestor) return true;
        Window* w = LookupWindow(h);
        h = w ? w->parent : nullptr;
    }
    return false;
}

}  // namespace

}  // namespace vcl::win32

namespace vcl {

using win32::FailWith;
using win32::LookupWindow;
using win32::Window;

// Sends WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE in that order, then the showing
// steps if WS_VISIBLE was asked for. Returns null if the window is refused or destroyed on the
// way.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                     int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam) {
    using namespace win32;
    RequirePlatform();
    std::shared_ptr<const WindowClass> windowClass = FindWindowClass(lpClassName);
    if (!windowClass) return FailWith<HWND>(ERROR_CANNOT_FIND_WND_CLASS, nullptr);
    Window* parent = nullptr;
    if (hWndParent) {
        parent = LookupWindow(hWndParent);
        // A parent under destruction is refused as if it were already gone.
        if (!parent || parent->destroying) return FailWith<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    } else if (dwStyle & WS_CHILD) {
        return FailWith<HWND>(ERROR_TLW_WITH_WSCHILD, nullptr);
    }
    // A default X decides for both coordinates: whatever Y was passed is replaced by 0.
    if (X == CW_USEDEFAULT) X = Y = 0;
    // The comma puts both assignments under the if, so a default width also overrides the given
    // height: (CW_USEDEFAULT, 100) gives 640 by 480.
    if (nWidth == CW_USEDEFAULT) nWidth = kDefaultWidth, nHeight = kDefaultHeight;
    // Must follow the CW_USEDEFAULT tests: that constant is the most negative int and would be
    // turned into 0 here.
    nWidth = std::max(nWidth, 0);
    nHeight = std::max(nHeight, 0);

    auto object = std::make_unique<Window>();
    Window* w = object.get();
    // Shared ownership keeps the class record alive for as long as the window refers to it.
    w->windowClass = windowClass;
    w->proc = windowClass->wc.lpfnWndProc;
    w->instance = hInstance;
    w->style = dwStyle & ~WS_VISIBLE;  // shown after WM_CREATE, as Win32 does
    w->exStyle = dwExStyle;
    // For a child window the hMenu argument carries its identifier rather than a menu, as in
    // Win32.
    w->id = (dwStyle & WS_CHILD) ? reinterpret_cast<LONG_PTR>(hMenu) : 0;
    // The extra bytes start as zeros, and a negative cbWndExtra counts as none.
    w->extraBytes.resize(static_cast<std::size_t>(std::max(windowClass->wc.cbWndExtra, 0)));
    w->parent = hWndParent;
    w->x = X, w->y = Y, w->width = nWidth, w->height = nHeight;
    w->queue = ThisThreadQueue();
    w->thread = std::this_thread::get_id();
    w->serial = ++g_windowsCreated;
    w->surface = backends::Active().CreateSurface(parent ? parent->surface : nullptr, nWidth, nHeight);
    PlaceSurface(*w);

    // Copied before the object is handed over: if registration fails, w may no longer be valid,
    // yet the surface still has to be destroyed.
    backends::Surface* surface = w->surface;
    HWND hwnd = RegisterAs<HWND>(HandleKind::Window, std::move(object));
    if (!hwnd) {
        if (surface) backends::Active().DestroySurface(surface);
        return FailWith<HWND>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    }
    w->handle = hwnd;
    MapSurface(surface, hwnd);
    // Linked only after registration has succeeded, so the failure path above has no list entries
    // to take back.
    if (parent) parent->children.push_back(hwnd);
    {
        std::lock_guard<std::mutex> g(w->queue->lock);
        w->queue->windows.push_back(hwnd);
    }

    // The fields run in CREATESTRUCTA's own order, height before width and y before x. They hold
    // the resolved position and size, and the style with WS_VISIBLE still in it.
    CREATESTRUCTA cs{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X,
                     static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
    // Zero from WM_NCCREATE refuses the window. It then gets WM_NCDESTROY but no WM_DESTROY,
    // because it never reached WM_CREATE.
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (LookupWindow(hwnd)) {
            SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
            FreeWindow(hwnd);
        }
        return nullptr;
    }
    RECT client{X, Y, X + nWidth, Y + nHeight};
    SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    if (!LookupWindow(hwnd)) return nullptr;
    LRESULT created;
    try {
        created = SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    } catch (...) {
        // What the window procedure raised (OpenGL missing for a window that asked for a pixel
        // format) goes on to the creator, without a half-made window left behind.
        if (LookupWindow(hwnd)) DestroyWindow(hwnd);
        throw;
    }
    // A result of -1 from WM_CREATE also refuses the window, but by now it goes through the full
    // DestroyWindow path.
    if (created == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!LookupWindow(hwnd)) return nullptr;
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClampWord(nWidth), ClampWord(nHeight)));
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(ClampWord(X), ClampWord(Y)));
    if (dwStyle & WS_VISIBLE) {
        if (Window* shown = LookupWindow(hwnd)) {
            // Set before PlaceSurface, which tells the backend whether the window is shown.
            shown->style |= WS_VISIBLE;
            PlaceSurface(*shown);
            SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
            if (Window* again = LookupWindow(hwnd)) AddToUpdate(*again, nullptr, true);
            // Shown at creation as ShowWindow(SW_SHOW) shows: a top-level window is activated.
            if (!hWndParent && LookupWindow(hwnd)) ActivateWindow(hwnd, WA_ACTIVE, true);
        }
    }
    // The showing steps run window procedures too, so the handle is tested a last time before the
    // caller gets it.
    return LookupWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    // Only the creating thread may destroy a window.
    if (w->thread != std::this_thread::get_id()) return FailWith(ERROR_ACCESS_DENIED, FALSE);
    if (w->destroying) return TRUE;
    // As the window goes from the screen, the activation, the focus and the capture leave it
    // while it can still be told; marked meanwhile, so that a DestroyWindow from one of those
    // messages does not start a second destruction.
    w->destroying = true;
    win32::RemoveActivationFrom(hWnd);
    win32::RemoveFocusFrom(hWnd);
    win32::RemoveCaptureFrom(hWnd);
    // The three calls above may have run window procedures, so the old pointer is not used again.
    Window* still = LookupWindow(hWnd);
    if (!still) return TRUE;
    still->destroying = false;  // CollectForDestruction leaves out windows that are marked
    win32::SendDestroyMessages(hWnd);
    return TRUE;
}

BOOL IsWindow(HWND hWnd) { return LookupWindow(hWnd) ? TRUE : FALSE; }

// Null means either a top-level window or a bad handle; only the bad handle sets the last error.
HWND GetParent(HWND hWnd) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    return w->parent;
}

// Returns the previous parent, which is null on success too if the window was top-level.
HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
    Window* w = LookupWindow(hWndChild);
    Window* newParent = hWndNewParent ? LookupWindow(hWndNewParent) : nullptr;
    if (!w || (hWndNewParent && !newParent)) return FailWith<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    // Refuses the window itself or one of its descendants as parent. Such a link would close a
    // loop, and the climb in IsDescendantOrSelf and the recursion in CollectForDestruction would
    // not end.
    if (hWndNewParent && win32::IsDescendantOrSelf(hWndNewParent, hWndChild))
        return FailWith<HWND>(ERROR_INVALID_PARAMETER, nullptr);
    HWND old = w->parent;
    if (Window* oldParent = LookupWindow(old)) win32::Erase(oldParent->children, hWndChild);
    if (newParent) newParent->children.push_back(hWndChild);
    w->parent = hWndNewParent;
    return old;
}

// A window is not its own child, so equality is excluded before the climb, which would accept it.
BOOL IsChild(HWND hWndParent, HWND hWnd) {
    Window* w = LookupWindow(hWnd);
    return w && hWndParent && hWnd != hWndParent && win32::IsDescendantOrSelf(hWnd, hWndParent);
}

// Negative indices name fixed fields; non-negative ones are byte offsets into the extra bytes.
LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith<LONG_PTR>(ERROR_INVALID_WINDOW_HANDLE, 0);
    switch (nIndex) {
        case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
        case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent);
        case GWLP_ID: return w->id;
        case GWLP_USERDATA: return w->userData;
        // Passing through LONG sign-extends the value: with WS_POPUP (0x80000000) set, a 64-bit
        // result has its upper half filled with ones.
        case GWL_STYLE: return static_cast<LONG>(w->style);
        case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
        default: break;
    }
    // The whole value must fit: with 12 extra bytes and an 8-byte LONG_PTR, index 4 is accepted
    // and 5 is not. The sign is tested first because a negative index cast to size_t would be
    // huge.
    if (nIndex >= 0 && static_cast<std::size_t>(nIndex) + sizeof(LONG_PTR) <= w->extraBytes.size()) {
        LONG_PTR v;
        // Copied bytewise because the offset need not be aligned for a LONG_PTR.
        std::memcpy(&v, w->extraBytes.data() + nIndex, sizeof v);
        return v;
    }
    return FailWith<LONG_PTR>(ERROR_INVALID_INDEX, 0);
}

// Returns the value replaced. As that may itself be 0, a zero result alone does not show failure.
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith<LONG_PTR>(ERROR_INVALID_WINDOW_HANDLE, 0);
    LONG_PTR old = 0;
    switch (nIndex) {
        case GWLP_WNDPROC:
            // A null procedure is refused before anything changes, so the window keeps the one it
            // has.
            if (!dwNewLong) return FailWith<LONG_PTR>(ERROR_INVALID_PARAMETER, 0);
            old = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(dwNewLong);
            return old;
        case GWLP_HINSTANCE:
            old = reinterpret_cast<LONG_PTR>(w->instance);
            w->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
            return old;
        case GWLP_ID: old = w->id; w->id = dwNewLong; return old;
        case GWLP_USERDATA: old = w->userData; w->userData = dwNewLong; return old;
        case GWL_STYLE:
            old = static_cast<LONG>(w->style);
            w->style = static_cast<DWORD>(dwNewLong);
            return old;
        case GWL_EXSTYLE:
            old = static_cast<LONG>(w->exStyle);
            w->exStyle = static_cast<DWORD>(dwNewLong);
            return old;
        default: break;
    }
    if (nIndex >= 0 && static_cast<std::size_t>(nIndex) + sizeof(LONG_PTR) <= w->extraBytes.size()) {
        // The old value must be read out before the next line overwrites the same bytes.
        std::memcpy(&old, w->extraBytes.data() + nIndex, sizeof old);
        std::memcpy(w->extraBytes.data() + nIndex, &dwNewLong, sizeof dwNewLong);
        return old;
    }
    return FailWith<LONG_PTR>(ERROR_INVALID_INDEX, 0);
}

// The 32-bit forms: a pointer-sized value (the window procedure) does not fit and is refused;
// the others are truncated to 32 bits as Win32 truncates them.

// The 32-bit slot at a non-negative index of a window's extra bytes; null, with the last error
// set, for a handle that is no window or an index whose four bytes do not fit.
static std::uint8_t* ExtraLong(HWND hWnd, int nIndex) {
    Window* w = LookupWindow(hWnd);
    if (!w) return FailWith<std::uint8_t*>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    // Callers pass only non-negative indices, so the cast is exact. With 6 extra bytes, index 2
    // fits and index 3 does not.
    if (static_cast<std::size_t>(nIndex) + sizeof(LONG) > w->extraBytes.size())
        return FailWith<std::uint8_t*>(ERROR_INVALID_INDEX, nullptr);
    return w->extraBytes.data() + nIndex;
}

LONG GetWindowLongA(HWND hWnd, int nIndex) {
    if (nIndex == GWL_WNDPROC) return FailWith<LONG>(ERROR_INVALID_INDEX, 0);
    if (nIndex < 0) return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
    std::uint8_t* slot = ExtraLong(hWnd, nIndex);
    // ExtraLong has already set the last error.
    if (!slot) return 0;
    LONG v;
    std::memcpy(&v, slot, sizeof v);
    return v;
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
    if (nIndex == GWL_WNDPROC) return FailWith<LONG>(ERROR_INVALID_INDEX, 0);
    if (nIndex >= 0) {
        std::uint8_t* slot = ExtraLong(hWnd, nIndex);
        if (!slot) return 0;
        LONG old;
        std::memcpy(&old, slot, sizeof old);
        std::memcpy(slot, &dwNewLong, sizeof dwNewLong);
        return old;
    }
    // Styles are 32-bit values: keep their bits as they are rather than sign-extending them.
    LONG_PTR value = (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE)
                         ? static_cast<LONG_PTR>(static_cast<DWORD>(dwNewLong))
                         : static_cast<LONG_PTR>(dwNewLong);
    // The other negative indices share the pointer-sized path, and the old value is cut back to 32
    // bits.
    return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, value));
}

// The text goes by message rather than straight into the window, so a window procedure can handle
// or refuse it.
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    if (!LookupWindow(hWnd)) return FailWith(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    return static_cast<BOOL>(SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (!LookupWindow(hWnd)) return FailWith(ERROR_INVALID_WINDOW_HANDLE, 0);
    // A negative count becomes 0; converted to the unsigned WPARAM as it is, it would look like an
    // enormous buffer.
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(std::max(nMaxCount, 0)),
                                         reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthA(HWND hWnd) {
    if (!LookupWindow(hWnd)) return FailWith(ERROR_INVALID_WINDOW_HANDLE, 0);
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

}  // namespace vcl
