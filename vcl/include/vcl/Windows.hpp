// Windows: the Win32 subset this run-time package offers: basic types, handle types, records laid
// out field for field as Win32 lays them out, constants with their Win32 values, and the USER, GDI,
// WGL and kernel calls. Window messages (WM_xxx) and the framework's message records live in
// Messages.hpp.
//
// Handles are opaque values issued from tables of live objects: a stale or foreign handle makes a
// call fail the way Win32 fails (0, FALSE or null), it is never dereferenced. Windows and drawing
// go to the backend chosen at start-up (headless EGL by default).
#pragma once

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

// ---- Basic types ------------------------------------------------------------------------------

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;
using LPVOID = void*;
using LPCVOID = const void*;
using LPSTR = char*;
using LPCSTR = const char*;

// glib and other C headers define TRUE and FALSE as macros of the same values; included before
// this header, their macros serve, and included after it they define theirs over these names.
#ifndef FALSE
constexpr BOOL FALSE = 0;
#endif
#ifndef TRUE
constexpr BOOL TRUE = 1;
#endif

// ---- Handles ----------------------------------------------------------------------------------

// Each handle type is a pointer to its own incomplete type, so the compiler keeps them apart; GDI
// object handles convert to HGDIOBJ as in Win32.
#define VCL_DECLARE_HANDLE(name) \
    struct name##_Opaque;        \
    using name = name##_Opaque*

using HANDLE = void*;
using HGDIOBJ = void*;
VCL_DECLARE_HANDLE(HWND);
VCL_DECLARE_HANDLE(HDC);
VCL_DECLARE_HANDLE(HGLRC);
VCL_DECLARE_HANDLE(HPALETTE);
VCL_DECLARE_HANDLE(HBITMAP);
VCL_DECLARE_HANDLE(HBRUSH);
VCL_DECLARE_HANDLE(HPEN);
VCL_DECLARE_HANDLE(HFONT);
VCL_DECLARE_HANDLE(HRGN);
VCL_DECLARE_HANDLE(HINSTANCE);
VCL_DECLARE_HANDLE(HMENU);
VCL_DECLARE_HANDLE(HICON);
using HMODULE = HINSTANCE;
using HCURSOR = HICON;

#undef VCL_DECLARE_HANDLE

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// ---- Small helpers ----------------------------------------------------------------------------

constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>(v >> 16 & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | static_cast<DWORD>(hi) << 16);
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return static_cast<WPARAM>(static_cast<DWORD>(lo) | static_cast<DWORD>(hi) << 16);
}
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>(c >> 8 & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>(c >> 16 & 0xFF); }
// A class atom passed where a class name is expected.
inline LPCSTR MAKEINTATOM(ATOM atom) { return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(atom)); }

// ---- Records ----------------------------------------------------------------------------------

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");
static_assert(offsetof(PIXELFORMATDESCRIPTOR, dwFlags) == 4);
static_assert(offsetof(PIXELFORMATDESCRIPTOR, cDepthBits) == 23);
static_assert(offsetof(PIXELFORMATDESCRIPTOR, dwLayerMask) == 28);
using LPPIXELFORMATDESCRIPTOR = PIXELFORMATDESCRIPTOR*;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// Followed in memory by palNumEntries - 1 further entries.
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
static_assert(sizeof(LOGPALETTE) == 8);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Followed in memory by the rest of the colour table (or the three masks of BI_BITFIELDS).
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};

// ---- Constants: windows -----------------------------------------------------------------------

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;

constexpr UINT CS_DBLCLKS = 0x0008;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

constexpr int GWL_WNDPROC = -4;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWLP_USERDATA = -21;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;
// Set by SetWindowPos in the WINDOWPOS of WM_WINDOWPOSCHANGED when the client area kept its size
// or place; DefWindowProcA sends WM_SIZE / WM_MOVE only when they are clear.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
// PeekMessageA / GetMessageA filter that selects only messages posted with a null window.
inline const HWND HWND_THREAD_MESSAGES = reinterpret_cast<HWND>(-1);

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
// The monitors showing the desktop: 0 when windows are off-screen surfaces (no display).
constexpr int SM_CMONITORS = 80;

// ---- Constants: input -------------------------------------------------------------------------

// Key and button state of mouse messages (wParam).
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// One notch of a mouse wheel, in the high word of WM_MOUSEWHEEL's wParam.
constexpr int WHEEL_DELTA = 120;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A'..'Z', '0'..'9').
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;  // Alt
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;  // Page Up
constexpr int VK_NEXT = 0x22;   // Page Down
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60;  // VK_NUMPAD0 + n for the keypad's digit n
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;  // VK_F1 + n - 1 for Fn, up to F24
constexpr int VK_F10 = 0x79;
constexpr int VK_F12 = 0x7B;
constexpr int VK_F24 = 0x87;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
// Punctuation keys, named after what they carry on a US keyboard.
constexpr int VK_OEM_1 = 0xBA;       // ; :
constexpr int VK_OEM_PLUS = 0xBB;    // = +
constexpr int VK_OEM_COMMA = 0xBC;   // , <
constexpr int VK_OEM_MINUS = 0xBD;   // - _
constexpr int VK_OEM_PERIOD = 0xBE;  // . >
constexpr int VK_OEM_2 = 0xBF;       // / ?
constexpr int VK_OEM_3 = 0xC0;       // ` ~
constexpr int VK_OEM_4 = 0xDB;       // [ {
constexpr int VK_OEM_5 = 0xDC;       // \ |
constexpr int VK_OEM_6 = 0xDD;       // ] }
constexpr int VK_OEM_7 = 0xDE;       // ' "
constexpr int VK_OEM_102 = 0xE2;     // the extra key beside the left Shift of ISO keyboards (< >)

// WM_ACTIVATE's low word of wParam.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// Hit-test codes (WM_SETCURSOR's low word of lParam).
constexpr int HTCLIENT = 1;

// WM_GETDLGCODE answers.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// The standard cursors of LoadCursorA(nullptr, ...), as resource numbers.
#define VCL_CURSOR_ID(n) reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(n))
inline const LPCSTR IDC_ARROW = VCL_CURSOR_ID(32512);
inline const LPCSTR IDC_IBEAM = VCL_CURSOR_ID(32513);
inline const LPCSTR IDC_WAIT = VCL_CURSOR_ID(32514);
inline const LPCSTR IDC_CROSS = VCL_CURSOR_ID(32515);
inline const LPCSTR IDC_UPARROW = VCL_CURSOR_ID(32516);
inline const LPCSTR IDC_SIZENWSE = VCL_CURSOR_ID(32642);
inline const LPCSTR IDC_SIZENESW = VCL_CURSOR_ID(32643);
inline const LPCSTR IDC_SIZEWE = VCL_CURSOR_ID(32644);
inline const LPCSTR IDC_SIZENS = VCL_CURSOR_ID(32645);
inline const LPCSTR IDC_SIZEALL = VCL_CURSOR_ID(32646);
inline const LPCSTR IDC_NO = VCL_CURSOR_ID(32648);
inline const LPCSTR IDC_HAND = VCL_CURSOR_ID(32649);
inline const LPCSTR IDC_APPSTARTING = VCL_CURSOR_ID(32650);
inline const LPCSTR IDC_HELP = VCL_CURSOR_ID(32651);
#undef VCL_CURSOR_ID

// ---- Constants: GDI ---------------------------------------------------------------------------

// GetDeviceCaps indices.
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int COLORRES = 108;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

// TECHNOLOGY values.
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;

// RASTERCAPS bits.
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHDIB = 0x2000;

// Raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// DIB colour usage and compression.
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_BITFIELDS = 3;

// GetObjectType results.
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_MEMDC = 10;

constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

// ---- Constants: pixel formats -----------------------------------------------------------------

constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_TYPE_COLORINDEX = 1;

constexpr BYTE PFD_MAIN_PLANE = 0;

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_STEREO = 0x00000002;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_DRAW_TO_BITMAP = 0x00000008;
constexpr DWORD PFD_SUPPORT_GDI = 0x00000010;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr DWORD PFD_GENERIC_FORMAT = 0x00000040;
constexpr DWORD PFD_NEED_PALETTE = 0x00000080;
constexpr DWORD PFD_NEED_SYSTEM_PALETTE = 0x00000100;
constexpr DWORD PFD_SWAP_EXCHANGE = 0x00000200;
constexpr DWORD PFD_SWAP_COPY = 0x00000400;
constexpr DWORD PFD_SWAP_LAYER_BUFFERS = 0x00000800;
constexpr DWORD PFD_GENERIC_ACCELERATED = 0x00001000;
constexpr DWORD PFD_DEPTH_DONTCARE = 0x20000000;
constexpr DWORD PFD_DOUBLEBUFFER_DONTCARE = 0x40000000;
constexpr DWORD PFD_STEREO_DONTCARE = 0x80000000;

// ---- Constants: kernel ------------------------------------------------------------------------

constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008;

// GetLastError codes the calls here set.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_NOT_READY = 21;      // OpenGL's display did not start
constexpr DWORD ERROR_NOT_SUPPORTED = 50;  // the backend asked for cannot be used here
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_BUSY = 170;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_INVALID_INDEX = 1413;
constexpr DWORD ERROR_INVALID_TIMER_ID = 1439;
constexpr DWORD ERROR_CONNECTION_ABORTED = 1236;
constexpr DWORD ERROR_INVALID_PIXEL_FORMAT = 2000;

// ---- Kernel -----------------------------------------------------------------------------------

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

// The process heap: one heap for the life of the process. HeapFree and HeapSize refuse a pointer
// that HeapAlloc did not return (or that was freed already).
HANDLE GetProcessHeap();
LPVOID HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes);
BOOL HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem);
SIZE_T HeapSize(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem);

// Global memory, as the clipboard takes it: every block is movable (GMEM_FIXED is treated as
// GMEM_MOVEABLE), so the handle is never the address; GlobalLock gives the address.
using HGLOBAL = HANDLE;
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
LPVOID GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
SIZE_T GlobalSize(HGLOBAL hMem);
HGLOBAL GlobalFree(HGLOBAL hMem);  // null on success, hMem when it was not a live block

// The clipboard, shared with other programs through the window system (X's CLIPBOARD selection).
// CF_TEXT carries UTF-8 text ending in a NUL; it is the only format this layer exchanges.
constexpr UINT CF_TEXT = 1;
constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);  // the clipboard owns hMem from here on
HANDLE GetClipboardData(UINT uFormat);               // owned by the clipboard: do not free
BOOL IsClipboardFormatAvailable(UINT format);

// X has a second, lighter clipboard that Win32 has not: the primary selection, the text last
// selected in any program, which the middle button pastes. Selecting offers the text; reading
// asks whoever selected last. Headless it is the process's own, as the clipboard is.
BOOL SetPrimarySelectionText(LPCSTR lpText, SIZE_T cbLength);  // UTF-8, no NUL needed
// The primary selection's text as a new block ending in a NUL, which the caller frees with
// GlobalFree; null when nothing is selected anywhere or its owner did not answer.
HGLOBAL GetPrimarySelectionText();

// ---- USER: classes, windows, messages ---------------------------------------------------------

ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, WNDCLASSA* lpWndClass);

// Sends WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE to the class's window procedure (lpCreateParams
// of the CREATESTRUCTA is lpParam), then WM_SIZE and WM_MOVE, then WM_SHOWWINDOW for a window
// created with WS_VISIBLE. A WM_NCCREATE answered with FALSE or a WM_CREATE answered with -1
// destroys the window and returns null.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                     int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam);
// WM_DESTROY goes to the window, then to its children (parents before children); WM_NCDESTROY
// then goes to the children and last to the window itself. The handles die after that.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
HWND GetParent(HWND hWnd);
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
BOOL IsChild(HWND hWndParent, HWND hWnd);

LONG GetWindowLongA(HWND hWnd, int nIndex);
LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLengthA(HWND hWnd);

BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
// Moves and sizes the window: the backend surface follows the new size, then WM_WINDOWPOSCHANGED
// is sent (DefWindowProcA turns it into WM_SIZE and WM_MOVE). A size change invalidates the window.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
// Windows have no frame here: the client area is the whole window.
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL ClientToScreen(HWND hWnd, POINT* lpPoint);
BOOL ScreenToClient(HWND hWnd, POINT* lpPoint);

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Queues the message on the queue of the thread that created the window; a null window posts to
// the calling thread's queue.
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
// Posted messages first, then WM_QUIT, then WM_PAINT for a visible window of this thread that has
// an update region. WM_PAINT stays until the window is validated (BeginPaint or ValidateRect).
BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// As PeekMessageA with PM_REMOVE, waiting for a message; 0 for WM_QUIT, -1 for a bad window.
BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessageA(const MSG* lpMsg);
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Update regions are kept as their bounding rectangle.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL UpdateWindow(HWND hWnd);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Sends WM_ERASEBKGND when the invalidation asked for erasing, validates the window and returns a
// window DC that EndPaint releases.
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// A window DC of hWnd (GetDC(null): the screen). Each call gives a new DC; ReleaseDC frees it, and
// DestroyWindow frees the ones still held.
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);

int GetSystemMetrics(int nIndex);

// ---- USER: the message loop's waiting, timers ---------------------------------------------------

// Returns when the calling thread's queue has something to retrieve (a posted message, WM_QUIT,
// a due timer, a window to paint) or the window system sent events; never spins while waiting.
BOOL WaitMessage();

// A timer of hWnd (null: of the thread, with a new identifier returned). When due it makes one
// WM_TIMER at retrieval (a late timer still makes only one), or calls lpTimerFunc when given.
// Setting an existing (hWnd, nIDEvent) restarts it with the new interval. A window's timers die
// with the window.
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

DWORD GetMessageTime();
DWORD GetMessagePos();  // the screen position of the last message retrieved, x low word, y high word

// The window system this platform stands on can go away, which Win32's cannot: after the
// connection to it is lost, GetMessageA returns -1 and PeekMessageA FALSE with the last error
// ERROR_CONNECTION_ABORTED, and this returns what was lost and why (null while all is well).
const char* GetWindowSystemError();

// ---- USER: mouse, keyboard, focus and activation ------------------------------------------------

// Every mouse message goes to the capture window (in its client coordinates) until it is
// released; WM_CAPTURECHANGED tells the window that loses it.
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

// The keyboard focus of the calling thread: WM_KILLFOCUS to the window losing it, then
// WM_SETFOCUS to the one gaining it; its top-level window becomes the active one. A disabled or
// hidden window cannot take it.
HWND SetFocus(HWND hWnd);
HWND GetFocus();
// The active top-level window: WM_ACTIVATE (WA_INACTIVE) to the one it replaces, then WM_ACTIVATE
// (WA_ACTIVE) to it; the window system is asked to give it the keyboard.
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();

// The key's state as the thread's retrieved messages left it: the high bit set while it is down,
// the low bit toggled by each press.
SHORT GetKeyState(int nVirtKey);
BOOL GetCursorPos(POINT* lpPoint);
UINT GetDoubleClickTime();
// The time a caret stays shown, and then hidden, as it blinks: 530 ms, as Win32 starts with.
UINT GetCaretBlinkTime();
// The deepest visible window of this process at a screen point (null for none).
HWND WindowFromPoint(POINT Point);

// A disabled window gets no mouse or keyboard input (mouse messages over it go to its parent).
// WM_ENABLE tells the window; a disabled window loses the focus.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);

// Cursors: the standard shapes (hInstance null, lpCursorName one of IDC_*). SetCursor shows the
// cursor over the window the mouse is in now (what WM_SETCURSOR answers to); null hides it.
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();

// ---- GDI --------------------------------------------------------------------------------------

int GetDeviceCaps(HDC hdc, int index);
int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                  int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi,
                  UINT iUsage, DWORD rop);
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);

// Pixel formats: index 1 up, as the backend lists them.
int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd);
// A window takes one pixel format for its life; a second call fails.
BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* ppfd);
int GetPixelFormat(HDC hdc);
// Returns the number of formats (0 on failure); fills *ppfd with nBytes of the descriptor of
// iPixelFormat when ppfd is not null.
int DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes, LPPIXELFORMATDESCRIPTOR ppfd);
BOOL SwapBuffers(HDC hdc);

HPALETTE CreatePalette(const LOGPALETTE* plpal);
// Selects the palette into the DC and returns the one selected before (null if none).
HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
// Realises the DC's palette into its window; returns the number of entries (GDI_ERROR on failure).
UINT RealizePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries);
BOOL DeleteObject(HGDIOBJ ho);
DWORD GetObjectType(HGDIOBJ h);

// Memory DCs and bitmaps (implemented with the bitmap code of the graphics layer).
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                         HANDLE hSection, DWORD offset);
int GetObjectA(HANDLE h, int c, LPVOID pv);
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi,
              UINT usage);
int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits,
              const BITMAPINFO* lpbmi, UINT ColorUse);

// ---- WGL --------------------------------------------------------------------------------------

// A rendering context for the pixel format of the DC's window; null when the window has none.
HGLRC wglCreateContext(HDC hdc);
// Deleting the calling thread's current context makes none current first; a context current on
// another thread cannot be deleted.
BOOL wglDeleteContext(HGLRC hglrc);
// The current context is per thread; (null, null) makes none current. On failure the thread is
// left with no current context, as Win32 does.
BOOL wglMakeCurrent(HDC hdc, HGLRC hglrc);
HGLRC wglGetCurrentContext();
HDC wglGetCurrentDC();

}  // namespace vcl
#pragma GCC visibility pop
