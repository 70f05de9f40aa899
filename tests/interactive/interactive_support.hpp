// What the interactive tests share: the message loop run until what a test waits for has
// happened, and the X windows of controls. The tests run under tools/testx/run-under-xvfb, on
// the x11 backend, with a second client (x_driver.hpp) playing the user.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include <vcl/Controls.hpp>
#include <vcl/Forms.hpp>

#include "backends/backend.hpp"
#include "interactive/x_driver.hpp"

namespace interactive {

using namespace std::chrono_literals;

// Runs the message loop until done() holds, or until a deadline far beyond what the wait needs
// (a fault must end the test, not hang it); returns done(). A thread timer wakes the waiting loop
// now and then so that the deadline is seen even when nothing arrives.
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds deadline = 10s) {
    const vcl::UINT_PTR heartbeat = vcl::SetTimer(nullptr, 0, 20, nullptr);
    const auto end = std::chrono::steady_clock::now() + deadline;
    bool met = done();
    while (!met && std::chrono::steady_clock::now() < end) {
        vcl::Application->HandleMessage();
        met = done();
    }
    vcl::KillTimer(nullptr, heartbeat);
    return met;
}

inline xdriver::XWindowId XWindowOf(vcl::TWinControl* c) { return xdriver::XWindowOf(c->Handle()); }

// A failure here means the program was started without its X server.
inline void ExpectX11Backend() {
    ASSERT_STREQ(vcl::backends::Chosen().name, "x11") << "run this program under tools/testx/run-under-xvfb";
}

}  // namespace interactive
