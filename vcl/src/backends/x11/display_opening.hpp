// Opening an X display, trying again after the one failure that is the server's passing state.
// Xvfb now and then resets a connection during its set-up when another client closed one just
// before (seen about once in 500 to 1,000 opens that follow a close, with the server of Debian 12):
// XOpenDisplay then fails with ECONNRESET, or EAGAIN. Such a failure is tried again, a few times
// and a few milliseconds apart; any other (no server there: ENOENT, ECONNREFUSED) is final at
// once. Header-only, so that programs which link nothing of VCL35 (the benchmarks' raw rows) open
// their displays the same way.
#pragma once

#include <X11/Xlib.h>

#include <cerrno>
#include <ctime>

namespace vcl::backends::x11 {

struct DisplayOpening {
    ::Display* display = nullptr;
    int error = 0;     // errno of the last attempt when display is null (0 if Xlib left none)
    int attempts = 0;
};

inline bool ServerWasPassing(int error) { return error == ECONNRESET || error == EAGAIN || error == EINTR; }

inline DisplayOpening OpenXDisplay(const char* name = nullptr) {
    constexpr int kAttempts = 5;
    DisplayOpening opening;
    while (opening.attempts < kAttempts) {
        ++opening.attempts;
        errno = 0;
        opening.display = XOpenDisplay(name);
        opening.error = opening.display ? 0 : errno;
        if (opening.display || !ServerWasPassing(opening.error)) break;
        const timespec pause{0, 2'000'000L * opening.attempts};
        nanosleep(&pause, nullptr);
    }
    return opening;
}

}  // namespace vcl::backends::x11
