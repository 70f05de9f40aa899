// The Win32 calls that make, use and free memory DCs.
#include "win32/last_error.hpp"
#include "win32/memory_dc.hpp"

namespace vcl {

using win32::FailWith;

// The new DC is compatible with the screen whatever hdc is; hdc must be null or a live DC.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !win32::LookupDC(hdc)) return FailWith(ERROR_INVALID_HANDLE, HDC(nullptr));
    return win32::NewMemoryDC();
}

// Frees a memory or printer DC. Window DCs are given back with ReleaseDC instead.
BOOL DeleteDC(HDC hdc) {
    win32::DeviceContext* dc = win32::LookupDC(hdc);
    if (!dc || dc->Kind() == win32::DCKind::Window) return FailWith(ERROR_INVALID_HANDLE, FALSE);
    if (dc->Kind() == win32::DCKind::Memory) static_cast<win32::MemoryDC*>(dc)->ReleaseBitmap();
    win32::UnregisterDC(hdc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    win32::DeviceContext* dc = win32::LookupDC(hdc);
    if (!dc) return FailWith(ERROR_INVALID_HANDLE, HGDIOBJ(nullptr));
    return dc->SelectObject(h);
}

}  // namespace vcl
