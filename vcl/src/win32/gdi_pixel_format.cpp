// SetPixelFormat, GetPixelFormat, DescribePixelFormat, SwapBuffers.
#include <algorithm>
#include <cstring>

#include "backends/backend.hpp"
#include "win32/backend_failure.hpp"
#include "win32/dc.hpp"
#include "win32/last_error.hpp"
#include "win32/opengl_required.hpp"
#include "win32/window.hpp"

namespace vcl {

namespace {

// The window a DC draws on, or null (a dead DC, a memory or printer DC, the screen DC).
win32::Window* WindowOfDC(HDC hdc) {
    // A live DC is not enough: its window handle must also still name a live window.
    win32::DeviceContext* dc = win32::LookupDC(hdc);
    return dc ? win32::LookupWindow(dc->Window()) : nullptr;
}

}  // namespace

// The descriptor is not consulted: the index says which format (Win32 keeps it for metafiles).
BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* /*ppfd*/) {
    const backends::Backend& backend = backends::Active();
    backend.NoteWin32Call(backends::Win32Call::SetPixelFormat);
    win32::Window* w = WindowOfDC(hdc);
    if (!w || !w->surface) return win32::FailWith(ERROR_INVALID_HANDLE, FALSE);
    // Even the same format is refused a second time.
    if (w->pixelFormat) return win32::FailWith(ERROR_INVALID_PIXEL_FORMAT, FALSE);  // one for life
    win32::RequireOpenGL(backend);
    if (format < 1 || format > backend.PixelFormatCount()) return win32::FailWith(ERROR_INVALID_PIXEL_FORMAT, FALSE);
    // Cleared right before the backend call, so that an error left by an earlier call is not taken
    // for this one's.
    backends::ClearBackendError();
    if (!backend.SetSurfaceFormat(w->surface, format)) return win32::FailFromBackend(ERROR_INVALID_PIXEL_FORMAT, FALSE);
    // Stored only after the backend has accepted the format, so a failed attempt leaves 0 and the
    // caller may try another index. GetPixelFormat and SwapBuffers rely on this value.
    w->pixelFormat = format;
    return TRUE;
}

int GetPixelFormat(HDC hdc) {
    backends::Note(backends::Win32Call::GetPixelFormat);
    win32::Window* w = WindowOfDC(hdc);
    if (!w) return win32::FailWith(ERROR_INVALID_HANDLE, 0);
    // 0 is both the failure result and the mark of a window whose format is not set yet; the error
    // code tells this case from a dead DC.
    if (!w->pixelFormat) win32::SetError(ERROR_INVALID_PIXEL_FORMAT);
    return w->pixelFormat;
}

int DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes, LPPIXELFORMATDESCRIPTOR ppfd) {
    const backends::Backend& backend = backends::Active();
    backend.NoteWin32Call(backends::Win32Call::DescribePixelFormat);
    if (!win32::LookupDC(hdc)) return win32::FailWith(ERROR_INVALID_HANDLE, 0);
    int count = backend.PixelFormatCount();
    // Asking for the count needs no valid index, so this comes before the range check. Indexes run
    // from 1 to count.
    if (!ppfd) return count;
    PIXELFORMATDESCRIPTOR f{};
    if (iPixelFormat < 1 || iPixelFormat > count) return win32::FailWith(ERROR_INVALID_PIXEL_FORMAT, 0);
    backends::ClearBackendError();
    if (!backend.DescribePixelFormat(iPixelFormat, &f)) return win32::FailFromBackend(ERROR_INVALID_PIXEL_FORMAT, 0);
    // Copies no more than the caller has room for: nBytes of 8 gets just nSize, nVersion and
    // dwFlags. The backend filled a local descriptor, so a failure above leaves the caller's
    // untouched.
    std::memcpy(ppfd, &f, std::min<std::size_t>(nBytes, sizeof f));
    return count;
}

BOOL SwapBuffers(HDC hdc) {
    const backends::Backend& backend = backends::Active();
    backend.NoteWin32Call(backends::Win32Call::SwapBuffers);
    win32::Window* w = WindowOfDC(hdc);
    if (!w || !w->surface) return win32::FailWith(ERROR_INVALID_HANDLE, FALSE);
    // SetPixelFormat has to succeed on the window before its first swap.
    if (!w->pixelFormat) return win32::FailWith(ERROR_INVALID_PIXEL_FORMAT, FALSE);
    backends::ClearBackendError();
    if (!backend.SwapBuffers(w->surface)) return win32::FailFromBackend(ERROR_INVALID_HANDLE, FALSE);
    return TRUE;
}

}  // namespace vcl
