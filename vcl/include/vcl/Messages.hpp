// Messages: window message identifiers and the framework's message records. Every record begins
// with Msg and has the size and layout of TMessage, so a TMessage can be viewed as any of them:
//
//   offset  0  Msg      (UINT, then 4 bytes of filler on 64-bit)
//   offset  8  WParam   (the message's wParam, in the record's own terms)
//   offset 16  LParam
//   offset 24  Result   (what the handler answers; the window procedure returns it)
#pragma once

#include <cstddef>

#include "vcl/Windows.hpp"

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

// ---- Message identifiers ----------------------------------------------------------------------

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_MOUSEFIRST = WM_MOUSEMOVE;
constexpr UINT WM_MOUSELAST = WM_MOUSEHWHEEL;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTEISCHANGING = 0x0310;
constexpr UINT WM_PALETTECHANGED = 0x0311;
constexpr UINT WM_USER = 0x0400;

// WM_SIZE wParam.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// ---- Message records --------------------------------------------------------------------------

struct TMessage {
    UINT Msg;
    UINT MsgFiller;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

struct TWMNoParams {
    UINT Msg;
    UINT MsgFiller;
    WPARAM Unused0;
    LPARAM Unused1;
    LRESULT Result;
};

struct TWMCreate {
    UINT Msg;
    UINT MsgFiller;
    WPARAM Unused;
    CREATESTRUCTA* CreateStruct;
    LRESULT Result;
};

struct TWMPaint {
    UINT Msg;
    UINT MsgFiller;
    HDC DC;
    LPARAM Unused;
    LRESULT Result;
};

struct TWMEraseBkgnd {
    UINT Msg;
    UINT MsgFiller;
    HDC DC;
    LPARAM Unused;
    LRESULT Result;
};

// lParam of WM_SIZE holds the new client width in its low word and the height in the next one.
struct TWMSize {
    UINT Msg;
    UINT MsgFiller;
    WPARAM SizeType;
    WORD Width;
    WORD Height;
    DWORD SizeFiller;
    LRESULT Result;
};

// lParam of the mouse messages: the client position, x in the low word and y in the high one,
// each a signed 16-bit value (a captured mouse outside the window has negative coordinates).
struct TWMMouse {
    UINT Msg;
    UINT MsgFiller;
    WPARAM Keys;  // MK_ flags
    SHORT XPos;
    SHORT YPos;
    DWORD PosFiller;
    LRESULT Result;
};

// WM_MOUSEWHEEL / WM_MOUSEHWHEEL: the MK_ flags in the low word of wParam and the signed wheel
// distance (WHEEL_DELTA a notch) in the high one; the position is on the screen.
struct TWMMouseWheel {
    UINT Msg;
    UINT MsgFiller;
    WORD Keys;
    SHORT WheelDelta;
    DWORD KeysFiller;
    SHORT XPos;
    SHORT YPos;
    DWORD PosFiller;
    LRESULT Result;
};

// WM_KEYDOWN / WM_KEYUP / WM_CHAR and their WM_SYS forms: the virtual key (or the character),
// and the key data (repeat count in bits 0-15, bit 29 with Alt held, bit 30 when the key was
// already down, bit 31 on release).
struct TWMKey {
    UINT Msg;
    UINT MsgFiller;
    WORD CharCode;
    WORD Unused;
    DWORD CharFiller;
    LONG KeyData;
    DWORD KeyFiller;
    LRESULT Result;
};

struct TWMTimer {
    UINT Msg;
    UINT MsgFiller;
    WPARAM TimerID;
    TIMERPROC TimerProc;
    LRESULT Result;
};

// WM_ACTIVATE: WA_ flags in the low word of wParam (minimised in the high word), the window
// losing or gaining activation in lParam.
struct TWMActivate {
    UINT Msg;
    UINT MsgFiller;
    WORD Active;
    WORD Minimized;
    DWORD ActiveFiller;
    HWND ActiveWindow;
    LRESULT Result;
};

// WM_SETFOCUS / WM_KILLFOCUS: the window that lost (or is gaining) the focus.
struct TWMSetFocus {
    UINT Msg;
    UINT MsgFiller;
    HWND FocusedWnd;
    LPARAM Unused;
    LRESULT Result;
};
using TWMKillFocus = TWMSetFocus;

// WM_SETCURSOR: the window the mouse is in, the hit-test code and the mouse message.
struct TWMSetCursor {
    UINT Msg;
    UINT MsgFiller;
    HWND CursorWnd;
    SHORT HitTest;
    WORD MouseMsg;
    DWORD HitFiller;
    LRESULT Result;
};

#define VCL_CHECK_MESSAGE_LAYOUT(T, second)                                   \
    static_assert(sizeof(T) == sizeof(TMessage), #T " has TMessage's size"); \
    static_assert(offsetof(T, Msg) == 0 && offsetof(T, second) == offsetof(TMessage, WParam)); \
    static_assert(offsetof(T, Result) == offsetof(TMessage, Result))
VCL_CHECK_MESSAGE_LAYOUT(TWMNoParams, Unused0);
VCL_CHECK_MESSAGE_LAYOUT(TWMCreate, Unused);
VCL_CHECK_MESSAGE_LAYOUT(TWMPaint, DC);
VCL_CHECK_MESSAGE_LAYOUT(TWMEraseBkgnd, DC);
VCL_CHECK_MESSAGE_LAYOUT(TWMSize, SizeType);
VCL_CHECK_MESSAGE_LAYOUT(TWMMouse, Keys);
VCL_CHECK_MESSAGE_LAYOUT(TWMMouseWheel, Keys);
VCL_CHECK_MESSAGE_LAYOUT(TWMKey, CharCode);
VCL_CHECK_MESSAGE_LAYOUT(TWMTimer, TimerID);
VCL_CHECK_MESSAGE_LAYOUT(TWMActivate, Active);
VCL_CHECK_MESSAGE_LAYOUT(TWMSetFocus, FocusedWnd);
VCL_CHECK_MESSAGE_LAYOUT(TWMSetCursor, CursorWnd);
#undef VCL_CHECK_MESSAGE_LAYOUT
static_assert(offsetof(TWMCreate, CreateStruct) == offsetof(TMessage, LParam));
static_assert(offsetof(TWMSize, Width) == offsetof(TMessage, LParam));
static_assert(offsetof(TWMSize, Height) == offsetof(TMessage, LParam) + 2);
static_assert(offsetof(TWMMouse, XPos) == offsetof(TMessage, LParam));
static_assert(offsetof(TWMMouseWheel, WheelDelta) == offsetof(TMessage, WParam) + 2);
static_assert(offsetof(TWMMouseWheel, XPos) == offsetof(TMessage, LParam));
static_assert(offsetof(TWMKey, KeyData) == offsetof(TMessage, LParam));
static_assert(offsetof(TWMActivate, ActiveWindow) == offsetof(TMessage, LParam));
static_assert(offsetof(TWMSetCursor, HitTest) == offsetof(TMessage, LParam));

}  // namespace vcl
#pragma GCC visibility pop
