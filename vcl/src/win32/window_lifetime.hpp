// Guards the moment a window object dies against another thread that is looking it up to post
// to it. Held only around a lookup and the copy of what the caller needs, never around a window
// procedure.
#pragma once

#include <mutex>

namespace vcl::win32 {

std::mutex& WindowLifetimeLock();

}  // namespace vcl::win32
