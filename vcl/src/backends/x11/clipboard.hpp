// The clipboard on X: text that this process copies is offered as the CLIPBOARD selection (text
// it selects, as the PRIMARY selection), owned by a hidden window of its own, and handed to whoever asks (as UTF8_STRING, STRING or TEXT, with
// TARGETS listing them); pasting asks the selection's owner for UTF8_STRING (else STRING) and waits
// for its answer. While this process owns the selection, pasting takes its own copy directly.
#pragma once

#include <cstddef>
#include <string>

#include <X11/Xlib.h>

#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {

bool SetClipboardText(const char* utf8, std::size_t length);
bool GetClipboardText(std::string* out);
bool SetPrimaryText(const char* utf8, std::size_t length);
bool GetPrimaryText(std::string* out);

// For the event pump: answers SelectionRequest and notes SelectionClear for the clipboard's
// window; true when the event was one of those (it is then used up).
bool HandleSelectionEvent(const Connection& c, const XEvent& event);

}  // namespace vcl::backends::x11
