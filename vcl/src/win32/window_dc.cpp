// Window DCs and the calls that hand them out.
#include "win32/window_dc.hpp"

#include <algorithm>
#include <mutex>
#include <vector>

#include "backends/backend.hpp"
#include "win32/entry_calls.hpp"
#include "win32/gdi_palette.hpp"
#include "win32/last_error.hpp"
#include "win32/window.hpp"

namespace vcl::win32 {

// Implements device contexts for windows and for the screen, and hands them out and takes them
// back. A null window_ stands for the screen; otherwise the window is looked up by handle when
// needed, as it may have gone since. Acquiring takes an object from a locked pool or makes one,
// registers it under a handle and notes that handle in the window's list; releasing checks the
// pair, drops the note and returns the object to the pool.
int WindowDC::GetDeviceCaps(int index) const {
    backends::ScreenMetrics screen = backends::Active().GetScreenMetrics();
    int width = screen.width, height = screen.height;
    if (window_) {
        const struct Window* w = LookupWindow(window_);
        // A DC whose window is gone answers 0 to every index.
        if (!w) return 0;
        width = w->width, height = w->height;
    }
    switch (index) {
        case TECHNOLOGY: return DT_RASDISPLAY;
        case HORZRES: return width;
        case VERTRES: return height;
        // Millimetres from pixels at 25.4 mm to the inch, kept in integers: 1920 pixels at 96 per
        // inch give 1920 * 254 / 960 = 508. An unknown resolution of 0 yields 0 instead of a
        // division by zero.
        case HORZSIZE: return screen.pixelsPerInchX ? width * 254 / (screen.pixelsPerInchX * 10) : 0;
        case VERTSIZE: return screen.pixelsPerInchY ? height * 254 / (screen.pixelsPerInchY * 10) : 0;
        case LOGPIXELSX: return screen.pixelsPerInchX;
        case LOGPIXELSY: return screen.pixelsPerInchY;
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        // Win32's answer for devices with more than 8 bits per pixel.
        case NUMCOLORS: return -1;
        case COLORRES: return 24;
        case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP;
        default: return 0;
    }
}

bool WindowDC::ReadPixels(int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes) {
    // The screen DC has no window to read from, so it reports false.
    return window_ && ReadWindowPixels(window_, x, y, w, h, bgra, strideBytes);
}

std::shared_ptr<const util::PixelMemory> WindowDC::SharedPixels(int w, int h) {
    return window_ ? SharedWindowPixels(window_, w, h) : nullptr;
}

// On success returns the number of entries in the selected palette, whether or not the backend had
// anything to do.
UINT WindowDC::RealizePalette() {
    const Palette* palette = LookupPalette(SelectedPalette());
    if (!palette) return GDI_ERROR;
    int count = static_cast<int>(palette->entries.size());
    if (!window_) return static_cast<UINT>(count);  // the screen: nothing shows palette colours
    struct Window* w = LookupWindow(window_);
    if (!w || !w->surface) return GDI_ERROR;
    if (!backends::Active().RealizePalette(w->surface, palette->entries.data(), count)) return GDI_ERROR;
    return static_cast<UINT>(count);
}

namespace {

// Released window DC objects, kept for the next GetDC / BeginPaint: every paint takes a DC and
// gives it back, and the paint path must not allocate. Each reuse gets a new handle.
struct DCPool {
    std::mutex lock;
    // Used as a stack: the DC released last is the first to be reused.
    std::vector<std::unique_ptr<DeviceContext>> released;
};
// Upper bound on idle DCs kept; further ones are freed.
constexpr std::size_t kPooledDCs = 16;

DCPool& Pool() {
    // Not freed, so DCs can still be given back during static destruction.
    static DCPool* const pool = new DCPool;
    return *pool;
}

std::unique_ptr<DeviceContext> TakeDC(HWND hwnd) {
    DCPool& p = Pool();
    {
        std::lock_guard<std::mutex> g(p.lock);
        if (!p.released.empty()) {
            std::unique_ptr<DeviceContext> dc = std::move(p.released.back());
            p.released.pop_back();
            // The cast holds because DiscardWindowDC pools only DCs of kind Window. Reset binds
            // the old object to its new window.
            static_cast<WindowDC*>(dc.get())->Reset(hwnd);
            return dc;
        }
    }
    // Reached only with an empty pool, and after the lock is released, so the allocation does not
    // hold up other threads.
    return std::make_unique<WindowDC>(hwnd);
}

void GiveBack(std::unique_ptr<DeviceContext> dc) {
    DCPool& p = Pool();
    std::lock_guard<std::mutex> g(p.lock);
    // When the pool is full, dc still owns the object and deletes it on return.
    if (p.released.size() < kPooledDCs) p.released.push_back(std::move(dc));
}

}  // namespace

HDC AcquireWindowDC(HWND hwnd) {
    struct Window* w = nullptr;
    if (hwnd && !(w = LookupWindow(hwnd))) return FailWith<HDC>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    HDC dc = RegisterDC(TakeDC(hwnd));
    // Noted so that FreeWindow can discard DCs that were never released. A screen DC has no window
    // and is noted nowhere.
    if (dc && w) w->dcs.push_back(dc);
    return dc;
}

void DiscardWindowDC(HDC hdc) {
    std::unique_ptr<DeviceContext> dc = UnregisterDC(hdc);
    // A DC of another kind is not pooled; it is deleted here after losing its handle.
    if (dc && dc->Kind() == DCKind::Window) GiveBack(std::move(dc));
}

bool FreeWindowDC(HWND hwnd, HDC hdc) {
    DeviceContext* dc = LookupDC(hdc);
    // The DC must belong to the window named by the caller; a screen DC is released with a null
    // hwnd.
    if (!dc || dc->Kind() != DCKind::Window || dc->Window() != hwnd) return false;
    // Removed from the list first, so that destroying the window later does not discard this
    // handle a second time.
    if (struct Window* w = LookupWindow(hwnd)) w->dcs.erase(std::remove(w->dcs.begin(), w->dcs.end(), hdc), w->dcs.end());
    DiscardWindowDC(hdc);
    return true;
}

}  // namespace vcl::win32

namespace vcl {

HDC GetDC(HWND hWnd) {
    win32::NoteWin32Call(win32::Win32Call::GetDC);
    return win32::AcquireWindowDC(hWnd);
}

// Windows have no frame here, so the window DC is the client DC.
HDC GetWindowDC(HWND hWnd) { return win32::AcquireWindowDC(hWnd); }

int ReleaseDC(HWND hWnd, HDC hDC) {
    win32::NoteWin32Call(win32::Win32Call::ReleaseDC);
    return win32::FreeWindowDC(hWnd, hDC) ? 1 : 0;
}

}  // namespace vcl
