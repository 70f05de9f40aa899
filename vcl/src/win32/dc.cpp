// The DC table and the GDI calls that dispatch on the kind of DC.
#include "win32/dc.hpp"

#include "win32/last_error.hpp"

namespace vcl::win32 {

HDC RegisterDC(std::unique_ptr<DeviceContext> dc) {
    return RegisterAs<HDC>(HandleKind::DC, std::move(dc));
}

DeviceContext* LookupDC(HDC hdc) noexcept { return LookupAs<DeviceContext>(HandleKind::DC, hdc); }

// Ownership passes from the table to the caller, who destroys the DC by dropping the result.
std::unique_ptr<DeviceContext> UnregisterDC(HDC hdc) {
    std::unique_ptr<HandleObject> object = UnregisterHandle(HandleKind::DC, ToHandleValue(hdc));
    // The downcast holds only while every object of kind DC derives from DeviceContext, which
    // RegisterDC's parameter type ensures. For a dead handle, release() gives null and so does
    // this.
    return std::unique_ptr<DeviceContext>(static_cast<DeviceContext*>(object.release()));
}

int LiveDCCount(DCKind kind) {
    int n = 0;
    // Each listed handle is looked up again and skipped if it no longer finds a DC.
    for (HandleValue h : LiveHandles(HandleKind::DC))
        if (DeviceContext* dc = LookupDC(FromHandleValue<HDC>(h)); dc && dc->Kind() == kind) ++n;
    return n;
}

}  // namespace vcl::win32

namespace vcl {

using win32::DeviceContext;
using win32::LookupDC;

int GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return win32::FailWith(ERROR_INVALID_HANDLE, 0);
    return dc->GetDeviceCaps(index);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                  int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi,
                  UINT iUsage, DWORD rop) {
    DeviceContext* dc = LookupDC(hdc);
    // DeviceContext's default also returns 0 but sets no error, so the error code marks the bad
    // handle.
    if (!dc) return win32::FailWith(ERROR_INVALID_HANDLE, 0);
    return dc->StretchDIBits(xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight,
                             lpBits, lpbmi, iUsage, rop);
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    DeviceContext* dest = LookupDC(hdc);
    DeviceContext* source = hdcSrc ? LookupDC(hdcSrc) : nullptr;
    // A null hdcSrc is allowed and reaches the virtual as a null source; a non-null one that finds
    // no DC must fail, or it would pass for a blit without a source.
    if (!dest || (hdcSrc && !source)) return win32::FailWith(ERROR_INVALID_HANDLE, FALSE);
    return dest->BitBlt(x, y, cx, cy, source, x1, y1, rop);
}

}  // namespace vcl
