// Typing through the X input method: the characters a key press types, with dead keys and compose
// sequences, in UTF-8. One input method for the process and an input context per top-level window,
// both opened at the window's first key event rather than with the window: opening the method reads
// the locale's compose table, which costs a window tens of milliseconds before its first frame. The
// keys pressed in any of a top-level window's child windows are typed through its context. Without
// an input method (none opens in the locale) the keys type what the keyboard map alone gives.
#pragma once

#include "backends/x11/window_surface.hpp"
#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {

// A new top-level window: chooses the character locale (titles and typing follow it), once.
void PrepareForTyping();
void CloseInputContext(WindowSurface& topLevel);
void FocusInputContext(WindowSurface& topLevel, bool focused);

// True when the input method takes the event for itself (the dead key of a sequence, say): the
// pump then skips it. topLevel is the top-level window of a key event (null for other events); its
// input context opens here, at its first key event.
bool TakenByInputMethod(const Connection& c, XEvent& event, WindowSurface* topLevel);

// What the key press typed, as one code point; 0 when it typed nothing, or when what it typed is
// no character to Win32 either (Delete's DEL). Control characters stay (Return '\r', Ctrl+A 1),
// as Win32 types them.
char32_t TypedCharacter(WindowSurface* topLevel, XKeyEvent& press);

}  // namespace vcl::backends::x11
