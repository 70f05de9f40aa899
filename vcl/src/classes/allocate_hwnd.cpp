// AllocateHWnd: a hidden window that belongs to no control, whose messages go to a method (a
// timer's WM_TIMER, for one). The method lives with the window, in its user data.
#include <mutex>

#include "vcl/Classes.hpp"
#include "vcl/Messages.hpp"

namespace vcl {
namespace {

constexpr const char* kUtilWindowClass = "TPUtilWindow";

LRESULT UtilWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* stored = reinterpret_cast<TWndMethod*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
    if (!stored || !*stored) return DefWindowProcA(Window, Msg, WParam, LParam);
    // A copy runs: the method may deallocate its own window (and with it the stored one).
    TWndMethod method = *stored;
    TMessage m{};
    m.Msg = Msg;
    m.WParam = WParam;
    m.LParam = LParam;
    method(m);
    return m.Result;
}

void RegisterUtilWindowClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &UtilWindowProc;
        wc.lpszClassName = kUtilWindowClass;
        RegisterClassA(&wc);
    });
}

}  // namespace

HWND AllocateHWnd(TWndMethod Method) {
    RegisterUtilWindowClass();
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, kUtilWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, nullptr);
    if (!window)
        throw EOutOfResources("Cannot create a message window (error " + AnsiString::IntToStr(GetLastError()) + ")");
    if (Method) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new TWndMethod(std::move(Method))));
    return window;
}

void DeallocateHWnd(HWND Wnd) {
    auto* method = reinterpret_cast<TWndMethod*>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
    if (method) SetWindowLongPtrA(Wnd, GWLP_USERDATA, 0);
    DestroyWindow(Wnd);
    delete method;
}

}  // namespace vcl
