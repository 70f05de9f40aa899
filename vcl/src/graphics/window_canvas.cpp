// The canvas of a window.
#include <utility>

#include "vcl/Graphics.hpp"

namespace vcl {

TClass TWindowCanvas::StaticClass() {
    static const TMetaClass meta{"TWindowCanvas", &TCanvas::StaticClass, "Graphics", nullptr};
    return &meta;
}

TWindowCanvas::TWindowCanvas(std::function<HWND()> Window) : window_(std::move(Window)) {}

TWindowCanvas::TWindowCanvas(HWND Window) : window_([Window] { return Window; }) {}

// The handle goes here because a base destructor could no longer reach this class's DestroyHandle.
TWindowCanvas::~TWindowCanvas() { FreeHandle(); }

HDC TWindowCanvas::CreateHandle() {
    HWND window = window_ ? window_() : nullptr;
    if (!window) return nullptr;
    // window_ may name another window by the time the DC is released, and ReleaseDC needs the one
    // it came from.
    dcWindow_ = window;
    return GetDC(window);
}

void TWindowCanvas::DestroyHandle(HDC DC) { ReleaseDC(dcWindow_, DC); }

}  // namespace vcl
