// TBrush and TCanvas: drawing through the Win32 calls of a device context.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "graphics/color_pixels.hpp"
#include "vcl/Graphics.hpp"
#include "win32/dc.hpp"

namespace vcl {
namespace {

using graphics::Pixel;

// Stretches top-down 32-bit pixels (w x h) onto the DC's rectangle (a negative extent mirrors).
void DrawPixels(HDC dc, int x, int y, int destWidth, int destHeight, const Pixel* pixels, int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, x, y, destWidth, destHeight, 0, 0, w, h, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

TClass TCanvas::StaticClass() {
    static const TMetaClass meta{"TCanvas", &TPersistent::StaticClass, "Graphics", nullptr};
    return &meta;
}

TCanvas::TCanvas() : brush_(new TBrush), pen_(new TPen), font_(new TFont) {}

TCanvas::~TCanvas() {
    delete font_;
    delete pen_;
    delete brush_;
}

HDC TCanvas::Handle() {
    if (handle_ && !win32::LookupDC(handle_)) {  // its window went, and the DC with it
        handle_ = nullptr;
        ownsHandle_ = false;
    }
    if (!handle_) {
        handle_ = CreateHandle();
        ownsHandle_ = handle_ != nullptr;
    }
    if (!handle_) throw EInvalidOperation("Canvas does not allow drawing");
    return handle_;
}

void TCanvas::SetHandle(HDC Value) {
    if (Value == handle_) return;
    FreeHandle();
    handle_ = Value;
}

void TCanvas::FreeHandle() {
    if (handle_ && ownsHandle_ && win32::LookupDC(handle_)) DestroyHandle(handle_);
    handle_ = nullptr;
    ownsHandle_ = false;
}

void TCanvas::FillRect(const TRect& Rect) {
    const int left = std::min(Rect.left, Rect.right), top = std::min(Rect.top, Rect.bottom);
    const int w = std::abs(Rect.Width()), h = std::abs(Rect.Height());
    if (w == 0 || h == 0 || brush_->Style() == bsClear) return;
    const Pixel color = graphics::PixelFromColor(brush_->Color());
    DrawPixels(Handle(), left, top, w, h, &color, 1, 1);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    if (!Canvas) return;
    int destWidth = Dest.Width(), destHeight = Dest.Height();
    const int srcWidth = Source.Width(), srcHeight = Source.Height();
    if (!destWidth || !destHeight || !srcWidth || !srcHeight) return;
    HDC dest = Handle();
    HDC source = Canvas->Handle();
    if (destWidth == srcWidth && destHeight == srcHeight && destWidth > 0 && destHeight > 0 &&
        BitBlt(dest, Dest.left, Dest.top, destWidth, destHeight, source, Source.left, Source.top, SRCCOPY))
        return;
    // Stretched, mirrored, or onto a DC that takes no BitBlt (a printer's): read the source and
    // stretch it on as a DIB. A mirrored source is read upright and mirrored on the way.
    win32::DeviceContext* reader = win32::LookupDC(source);
    if (!reader) return;
    const int w = std::abs(srcWidth), h = std::abs(srcHeight);
    if (srcWidth < 0) destWidth = -destWidth;
    if (srcHeight < 0) destHeight = -destHeight;
    std::vector<Pixel> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (!reader->ReadPixels(std::min(Source.left, Source.right), std::min(Source.top, Source.bottom), w, h,
                            pixels.data(), w * 4))
        return;
    DrawPixels(dest, Dest.left, Dest.top, destWidth, destHeight, pixels.data(), w, h);
}

TColor TCanvas::GetPixel(int X, int Y) {
    win32::DeviceContext* dc = win32::LookupDC(Handle());
    Pixel p = 0;
    if (!dc || !dc->ReadPixels(X, Y, 1, 1, &p, 4)) return clBlack;
    return graphics::ColorFromPixel(p);
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
    const Pixel p = graphics::PixelFromColor(Color);
    DrawPixels(Handle(), X, Y, 1, 1, &p, 1, 1);
}

}  // namespace vcl
