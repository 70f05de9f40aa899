// DeleteObject and GetObjectType over every kind of GDI object handle.
#include "win32/dc.hpp"
#include "win32/entry_calls.hpp"
#include "win32/handles.hpp"
#include "win32/last_error.hpp"

namespace vcl {

using win32::HandleKind;

// Palettes, bitmaps and brushes die here (their objects' destructors give back what they hold).
// DCs are not GDI objects to delete: ReleaseDC or DeleteDC.
BOOL DeleteObject(HGDIOBJ ho) {
    win32::NoteWin32Call(win32::Win32Call::DeleteObject);
    win32::HandleValue v = win32::ToHandleValue(ho);
    HandleKind kind = win32::DecodeHandleKind(v);
    if (kind != HandleKind::Palette && kind != HandleKind::Bitmap && kind != HandleKind::Brush)
        return win32::FailWith(ERROR_INVALID_HANDLE, FALSE);
    std::unique_ptr<win32::HandleObject> dead = win32::UnregisterHandle(kind, v);
    return dead ? TRUE : win32::FailWith(ERROR_INVALID_HANDLE, FALSE);
}

DWORD GetObjectType(HGDIOBJ h) {
    win32::HandleValue v = win32::ToHandleValue(h);
    HandleKind kind = win32::DecodeHandleKind(v);
    if (kind == HandleKind{} || !win32::LookupHandle(kind, v)) return win32::FailWith<DWORD>(ERROR_INVALID_HANDLE, 0);
    switch (kind) {
        case HandleKind::Palette: return OBJ_PAL;
        case HandleKind::Bitmap: return OBJ_BITMAP;
        case HandleKind::Brush: return OBJ_BRUSH;
        case HandleKind::DC: {
            win32::DeviceContext* dc = win32::LookupDC(static_cast<HDC>(h));
            return dc && dc->Kind() == win32::DCKind::Memory ? OBJ_MEMDC : OBJ_DC;
        }
        default: return win32::FailWith<DWORD>(ERROR_INVALID_HANDLE, 0);
    }
}

}  // namespace vcl
