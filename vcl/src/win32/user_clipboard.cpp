// The clipboard: OpenClipboard, EmptyClipboard, SetClipboardData, GetClipboardData,
// IsClipboardFormatAvailable, CloseClipboard.
//
// The text itself lives with the window system (the backend's clipboard: X's CLIPBOARD selection,
// or the process's own when there is none), so other programs see what we copy and we see theirs.
// What this layer keeps is Win32's bookkeeping: who has the clipboard open, and the one global
// block the clipboard owns (the last one set or handed out), freed when it is replaced.
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "backends/backend.hpp"
#include "vcl/Windows.hpp"
#include "win32/last_error.hpp"

namespace vcl {
namespace {

struct ClipboardState {
    std::mutex lock;
    bool open = false;
    std::thread::id opener;
    HGLOBAL owned = nullptr;  // freed when the clipboard's contents change
};

ClipboardState& State() {
    static ClipboardState* const state = new ClipboardState;  // lives as long as the process
    return *state;
}

// Whether the calling thread has the clipboard open; the caller holds the lock.
bool OpenHere(const ClipboardState& s) { return s.open && s.opener == std::this_thread::get_id(); }

void ReplaceOwned(ClipboardState& s, HGLOBAL next) {
    if (s.owned && s.owned != next) GlobalFree(s.owned);
    s.owned = next;
}

}  // namespace

using win32::FailWith;

BOOL OpenClipboard(HWND) {
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    if (s.open && !OpenHere(s)) return FailWith(ERROR_ACCESS_DENIED, FALSE);
    s.open = true;
    s.opener = std::this_thread::get_id();
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    if (!OpenHere(s)) return FailWith(ERROR_CLIPBOARD_NOT_OPEN, FALSE);
    s.open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    if (!OpenHere(s)) return FailWith(ERROR_CLIPBOARD_NOT_OPEN, FALSE);
    ReplaceOwned(s, nullptr);
    backends::Active().SetClipboardText("", 0);
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    if (!OpenHere(s)) return FailWith(ERROR_CLIPBOARD_NOT_OPEN, HANDLE{});
    if (uFormat != CF_TEXT) return FailWith(ERROR_NOT_SUPPORTED, HANDLE{});
    const auto* text = static_cast<const char*>(GlobalLock(hMem));
    if (!text) return nullptr;  // GlobalLock said why
    // The block need not end in a NUL; the text stops at the first one or at the block's end.
    const std::size_t length = strnlen(text, GlobalSize(hMem));
    const bool taken = backends::Active().SetClipboardText(text, length);
    GlobalUnlock(hMem);
    if (!taken) return FailWith(ERROR_ACCESS_DENIED, HANDLE{});
    ReplaceOwned(s, hMem);
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    if (!OpenHere(s)) return FailWith(ERROR_CLIPBOARD_NOT_OPEN, HANDLE{});
    if (uFormat != CF_TEXT) return FailWith(ERROR_NOT_SUPPORTED, HANDLE{});
    std::string text;
    if (!backends::Active().GetClipboardText(&text)) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block) return nullptr;
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    ReplaceOwned(s, block);
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_TEXT) return FALSE;
    std::string text;
    return backends::Active().GetClipboardText(&text) && !text.empty() ? TRUE : FALSE;
}

}  // namespace vcl
