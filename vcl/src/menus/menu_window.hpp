// One open level of a popup menu: a popup window (over the others, never active) showing the
// visible items of one menu item's sub-items, with one row highlighted or none. It draws its
// picture with a canvas on a 32-bit DIB and copies it onto the window (BitBlt), at once on every
// change and again when the window system asks (WM_PAINT).
#pragma once

#include <memory>

#include "menus/menu_layout.hpp"

namespace vcl::menus {

class MenuWindow {
public:
    // Made hidden; Show places it with its top-left corner at (x, y) on the screen.
    explicit MenuWindow(TMenuItem& parent);
    ~MenuWindow();
    MenuWindow(const MenuWindow&) = delete;
    MenuWindow& operator=(const MenuWindow&) = delete;

    void Show(int x, int y);

    HWND Handle() const { return window_; }
    TMenuItem& Parent() const { return parent_; }
    const MenuLayout& Layout() const { return layout_; }
    int Width() const { return layout_.width; }
    int Height() const { return layout_.height; }
    // Where the window is on the screen.
    TRect ScreenRect() const;
    // The row under a point of the screen, -1 when none (or outside the window).
    int RowAtScreen(POINT screen) const;

    int Highlighted() const { return highlighted_; }
    void SetHighlighted(int row);

private:
    static LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Draw();
    void Present();

    TMenuItem& parent_;
    MenuLayout layout_;
    HWND window_ = nullptr;
    HDC memoryDC_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    std::unique_ptr<TCanvas> canvas_;
    int highlighted_ = -1;
};

}  // namespace vcl::menus
