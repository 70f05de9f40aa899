// WindowEventKind's values under names that Xlib leaves alone: X.h defines Expose, KeyPress,
// ButtonPress, FocusIn and more as macros, which rewrite those names wherever Xlib is included
// before their use. Include this before any X header.
#pragma once

#include "backends/backend.hpp"

namespace vcl::backends::x11::kinds {

constexpr WindowEventKind kExpose = WindowEventKind::Expose;
constexpr WindowEventKind kConfigure = WindowEventKind::Configure;
constexpr WindowEventKind kMapped = WindowEventKind::Mapped;
constexpr WindowEventKind kUnmapped = WindowEventKind::Unmapped;
constexpr WindowEventKind kButtonPress = WindowEventKind::ButtonPress;
constexpr WindowEventKind kButtonRelease = WindowEventKind::ButtonRelease;
constexpr WindowEventKind kMotion = WindowEventKind::Motion;
constexpr WindowEventKind kEnter = WindowEventKind::Enter;
constexpr WindowEventKind kLeave = WindowEventKind::Leave;
constexpr WindowEventKind kKeyPress = WindowEventKind::KeyPress;
constexpr WindowEventKind kKeyRelease = WindowEventKind::KeyRelease;
constexpr WindowEventKind kFocusIn = WindowEventKind::FocusIn;
constexpr WindowEventKind kFocusOut = WindowEventKind::FocusOut;
constexpr WindowEventKind kCloseRequest = WindowEventKind::CloseRequest;

}  // namespace vcl::backends::x11::kinds
