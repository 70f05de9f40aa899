// Typing through the X input method: the characters a key press types, with dead keys and compose
// sequences, in UTF-8. One input method for the process, opened with the first top-level window,
// and an input context per top-level window; the keys pressed in any of its child windows are
// typed through it. Without an input method (none opens in the locale) the keys type what the
// keyboard map alone gives.
#pragma once

#include "backends/x11/window_surface.hpp"
#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {

void OpenInputContext(const Connection& c, WindowSurface& topLevel);
void CloseInputContext(WindowSurface& topLevel);
void FocusInputContext(WindowSurface& topLevel, bool focused);

// True when the input method takes the event for itself (the dead key of a sequence, say): the
// pump then skips it. focusWindow is the top-level window of a key event.
bool TakenByInputMethod(XEvent& event, ::Window focusWindow);

// What the key press typed, as one code point; 0 when it typed nothing, or when what it typed is
// no character to Win32 either (Delete's DEL). Control characters stay (Return '\r', Ctrl+A 1),
// as Win32 types them.
char32_t TypedCharacter(WindowSurface* topLevel, XKeyEvent& press);

}  // namespace vcl::backends::x11
