#include "backends/x11/input_method.hpp"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <mutex>

namespace vcl::backends::x11 {
namespace {

::XIM g_inputMethod = nullptr;
std::once_flag g_inputMethodOnce;
std::once_flag g_localeOnce;

bool CharactersAreUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

// Xlib's input methods and text conversions follow LC_CTYPE. A program that never chose one runs
// in the "C" locale, where nothing beyond ASCII can be typed or put in a title: it then gets the
// environment's, or C.UTF-8 when the environment gives none in UTF-8. A locale the program chose
// itself stays. Only LC_CTYPE changes: numbers keep the program's notation (LC_NUMERIC).
void ChooseCharacterLocale() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    if (!current || (std::strcmp(current, "C") != 0 && std::strcmp(current, "POSIX") != 0)) return;
    if (std::setlocale(LC_CTYPE, "") && CharactersAreUtf8()) return;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") && CharactersAreUtf8()) return;
    std::setlocale(LC_CTYPE, "C");
}

void OpenInputMethod(const Connection& c) {
    if (!XSupportsLocale()) return;
    // XMODIFIERS may name an input-method server (@im=...); when it does not answer, Xlib's own
    // method (the locale's compose sequences) does the typing.
    if (XSetLocaleModifiers("")) g_inputMethod = XOpenIM(c.x, nullptr, nullptr, nullptr);
    if (!g_inputMethod && XSetLocaleModifiers("@im=none")) g_inputMethod = XOpenIM(c.x, nullptr, nullptr, nullptr);
}

// The first code point of UTF-8 text; one key press types one character.
char32_t FirstCodePoint(const char* text, int length) {
    if (length <= 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const int extra = p[0] < 0x80 ? 0 : p[0] >= 0xF0 ? 3 : p[0] >= 0xE0 ? 2 : p[0] >= 0xC0 ? 1 : -1;
    if (extra < 0 || extra >= length) return 0;
    char32_t code = extra == 0 ? p[0] : p[0] & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        code = code << 6 | (p[i] & 0x3F);
    }
    return code;
}

// Without an input method: Latin-1 text, or the code point that a Unicode keysym names.
char32_t LookUpWithoutInputMethod(XKeyEvent& press) {
    char text[16];
    KeySym keysym = NoSymbol;
    const int n = XLookupString(&press, text, sizeof text, &keysym, nullptr);
    if (n > 0) return static_cast<unsigned char>(text[0]);
    constexpr KeySym kUnicodeKeysyms = 0x1000000;
    if (keysym >= kUnicodeKeysyms + 0x100 && keysym <= kUnicodeKeysyms + 0x10FFFF)
        return static_cast<char32_t>(keysym - kUnicodeKeysyms);
    return 0;
}

void OpenInputContext(const Connection& c, WindowSurface& topLevel) {
    topLevel.inputContextTried = true;
    std::call_once(g_inputMethodOnce, OpenInputMethod, c);
    if (!g_inputMethod) return;
    // The application draws no preedit or status of its own: the method shows them, or none.
    for (long style : {XIMPreeditNothing | XIMStatusNothing, XIMPreeditNone | XIMStatusNone}) {
        topLevel.inputContext = XCreateIC(g_inputMethod, XNInputStyle, style, XNClientWindow, topLevel.window,
                                          XNFocusWindow, topLevel.window, nullptr);
        if (topLevel.inputContext) break;
    }
    if (!topLevel.inputContext) return;
    unsigned long methodEvents = 0;
    XGetICValues(topLevel.inputContext, XNFilterEvents, &methodEvents, nullptr);
    XSelectInput(c.x, topLevel.window, kTopLevelEventMask | static_cast<long>(methodEvents));
    // It opens at a key event, which went to this window: it has the keyboard (without a window
    // manager the keyboard follows the pointer and no focus event ever comes).
    XSetICFocus(topLevel.inputContext);
}

}  // namespace

void PrepareForTyping() { std::call_once(g_localeOnce, ChooseCharacterLocale); }

void CloseInputContext(WindowSurface& topLevel) {
    if (topLevel.inputContext) XDestroyIC(topLevel.inputContext);
    topLevel.inputContext = nullptr;
}

void FocusInputContext(WindowSurface& topLevel, bool focused) {
    if (!topLevel.inputContext) return;
    if (focused)
        XSetICFocus(topLevel.inputContext);
    else
        XUnsetICFocus(topLevel.inputContext);
}

bool TakenByInputMethod(const Connection& c, XEvent& event, WindowSurface* topLevel) {
    if (!topLevel) return XFilterEvent(&event, None) == True;
    if (!topLevel->inputContextTried) OpenInputContext(c, *topLevel);
    return XFilterEvent(&event, topLevel->window) == True;
}

char32_t TypedCharacter(WindowSurface* topLevel, XKeyEvent& press) {
    char32_t typed = 0;
    if (topLevel && topLevel->inputContext) {
        char text[64];
        KeySym keysym = NoSymbol;
        Status status = 0;
        const int n = Xutf8LookupString(topLevel->inputContext, &press, text, sizeof text, &keysym, &status);
        if (status == XLookupChars || status == XLookupBoth) typed = FirstCodePoint(text, n);
    } else {
        typed = LookUpWithoutInputMethod(press);
    }
    if (typed == 0x7F) return 0;
    // Shift+Tab is a keysym of its own that X types nothing with; Win32 types a tab.
    if (typed == 0 && XLookupKeysym(&press, 1) == XK_ISO_Left_Tab && (press.state & ShiftMask)) return U'\t';
    return typed;
}

}  // namespace vcl::backends::x11
