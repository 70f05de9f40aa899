// CreatePalette, SelectPalette, RealizePalette, GetPaletteEntries.
#include "win32/gdi_palette.hpp"

#include <algorithm>

#include "win32/dc.hpp"
#include "win32/entry_calls.hpp"
#include "win32/last_error.hpp"

namespace vcl {

using win32::FailWith;

// A logical palette of version 0x300 with 1 to 1024 entries.
HPALETTE CreatePalette(const LOGPALETTE* plpal) {
    // The result is null with ERROR_INVALID_PARAMETER for a bad header, and null as well when the
    // handle table has no room for the palette.
    win32::NoteWin32Call(win32::Win32Call::CreatePalette);
    if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0 || plpal->palNumEntries > 1024)
        return FailWith<HPALETTE>(ERROR_INVALID_PARAMETER, nullptr);
    auto palette = std::make_unique<win32::Palette>();
    // The entries are copied, so the caller may free or change its LOGPALETTE afterwards. It must
    // really hold palNumEntries entries.
    palette->entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return win32::RegisterAs<HPALETTE>(win32::HandleKind::Palette, std::move(palette));
}

// A null palette deselects; Win32 code that puts back the palette it found works either way.
HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL /*bForceBkgd*/) {
    win32::NoteWin32Call(win32::Win32Call::SelectPalette);
    win32::DeviceContext* dc = win32::LookupDC(hdc);
    // A handle that is not null must name a live palette, so a deleted one is refused before the
    // DC sees it.
    if (!dc || (hPal && !win32::LookupPalette(hPal))) return FailWith<HPALETTE>(ERROR_INVALID_HANDLE, nullptr);
    return dc->SelectPalette(hPal);
}

UINT RealizePalette(HDC hdc) {
    win32::NoteWin32Call(win32::Win32Call::RealizePalette);
    win32::DeviceContext* dc = win32::LookupDC(hdc);
    if (!dc) return FailWith(ERROR_INVALID_HANDLE, GDI_ERROR);
    return dc->RealizePalette();
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries) {
    win32::Palette* p = win32::LookupPalette(hpal);
    if (!p) return FailWith<UINT>(ERROR_INVALID_HANDLE, 0);
    UINT size = static_cast<UINT>(p->entries.size());
    // A null buffer asks for the palette's size, whatever iStart and cEntries say.
    if (!pPalEntries) return size;
    if (iStart >= size) return 0;
    // iStart is below size here, so the unsigned subtraction cannot wrap. With 256 entries, a
    // request for 10 from index 250 copies 6.
    UINT n = std::min(cEntries, size - iStart);
    std::copy_n(p->entries.begin() + iStart, n, pPalEntries);
    return n;
}

}  // namespace vcl
