/*
 * Keeps one menu level as a picture in memory and copies it to a popup window. The constructor
 * measures the layout, makes a bitmap of exactly that size and then the hidden window; Draw
 * repaints the bitmap and Present copies it over. A change of highlight does both, while a paint
 * request only needs the copy. Construction can fail without throwing, so callers check Handle
 * before use.
 */
#include "menus/menu_window.hpp"

#include "menus/menu_painter.hpp"
#include "vcl/Messages.hpp"

namespace vcl::menus {
namespace {

constexpr char kMenuWindowClass[] = "LumivanePopupMenu";

// The popup styles (win32/window.hpp): on a popup surface, and never activated.
constexpr DWORD kMenuExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;

// Runs for every window made, so it returns early once the class exists.
void RegisterMenuClass(WNDPROC proc) {
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, kMenuWindowClass, &existing)) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = kMenuWindowClass;
    RegisterClassA(&wc);
}

}  // namespace

MenuWindow::MenuWindow(TMenuItem& parent) : parent_(parent) {
    // The layout is measured with the canvas that draws it: first on a DIB of one pixel.
    memoryDC_ = CreateCompatibleDC(nullptr);
    canvas_ = std::make_unique<TCanvas>();
    canvas_->SetHandle(memoryDC_);
    layout_ = LayOutMenu(parent, *canvas_);

    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = layout_.width;
    bmi.bmiHeader.biHeight = -layout_.height;  // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib_ = CreateDIBSection(memoryDC_, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Stays null when the bitmap could not be made; Draw and Present test it and then do nothing.
    pixels_ = static_cast<std::uint32_t*>(bits);
    if (dib_) oldBitmap_ = SelectObject(memoryDC_, dib_);
    canvas_->SetHandle(nullptr);
    canvas_->SetHandle(memoryDC_);

    RegisterMenuClass(&MenuWindow::WindowProc);
    window_ = CreateWindowExA(kMenuExStyle, kMenuWindowClass, "", WS_POPUP, 0, 0, layout_.width, layout_.height,
                              nullptr, nullptr, nullptr, nullptr);
    if (!window_) return;
    // Messages sent during CreateWindowExA arrive before this is set, so WindowProc finds a null
    // pointer and leaves them to the default handling.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Draw();
}

MenuWindow::~MenuWindow() {
    if (window_) {
        // Cleared first, so that messages sent while the window is being destroyed no longer reach
        // this object.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    canvas_.reset();
    if (memoryDC_) {
        // A bitmap must not be deleted while selected into a DC, so the old one goes back first;
        // the canvas is released before the DC it draws on.
        if (oldBitmap_) SelectObject(memoryDC_, oldBitmap_);
        DeleteDC(memoryDC_);
    }
    if (dib_) DeleteObject(dib_);
}

void MenuWindow::Show(int x, int y) {
    if (!window_) return;
    // Showing without activation keeps the program's active window as it is, which the tracking
    // loop depends on.
    SetWindowPos(window_, nullptr, x, y, layout_.width, layout_.height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Present();
}

TRect MenuWindow::ScreenRect() const {
    RECT r{};
    if (window_) GetWindowRect(window_, &r);
    return r;
}

int MenuWindow::RowAtScreen(POINT screen) const {
    const TRect r = ScreenRect();
    // The window is a bare WS_POPUP without a border, so screen minus window corner gives layout
    // coordinates: (310, 225) over a window at (300, 200) is (10, 25).
    return RowAt(layout_, screen.x - r.left, screen.y - r.top);
}

void MenuWindow::SetHighlighted(int row) {
    if (row == highlighted_) return;
    highlighted_ = row;
    Draw();
    Present();
}

void MenuWindow::Draw() {
    if (pixels_) PaintMenu(*canvas_, layout_, highlighted_);
}

void MenuWindow::Present() {
    if (!window_ || !pixels_) return;
    HDC dc = GetDC(window_);
    BitBlt(dc, 0, 0, layout_.width, layout_.height, memoryDC_, 0, 0, SRCCOPY);
    ReleaseDC(window_, dc);
}

LRESULT MenuWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MenuWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // This pair only marks the window as painted; without it WM_PAINT would keep coming.
        // Present then copies the whole picture through a DC of its own.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        self->Present();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace vcl::menus
