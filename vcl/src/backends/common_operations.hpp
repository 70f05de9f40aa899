// Table entries that more than one backend fills in the same way: a backend without a window
// system of its own (headless, or a future one on an EGL device) takes the "no window system" set
// whole; every real backend ignores the Win32 call reports, which only a decorator counts.
#pragma once

#include "backends/backend.hpp"

namespace vcl::backends::common {

inline void IgnoreWin32Call(Win32Call) {}

// Nothing ever arrives, and windows have no place, title, cursor or focus of their own. The message
// loop still runs on posted messages and timers.
inline void IgnorePlacement(Surface*, int, int, bool) {}
inline int NoEventDescriptor() { return -1; }
inline bool NoEvents(void (*)(const WindowEvent&)) { return true; }
inline const char* NeverLost() { return nullptr; }
inline void IgnoreTitle(Surface*, const char*) {}
inline void IgnoreCursor(Surface*, PointerShape) {}
inline void IgnoreActivation(Surface*) {}
inline bool NoPointer(int*, int*) { return false; }

}  // namespace vcl::backends::common
