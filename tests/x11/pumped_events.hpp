// The x11 backend's pump as the tests drive it: after another client has acted on the server (its
// requests carried out), Pump waits until the server has answered the product too, so that every
// event made so far has arrived, and returns what the pump delivered.
#pragma once

#include <initializer_list>
#include <ostream>
#include <vector>

#include "backends/backend.hpp"

namespace vcl::backends {
void PrintTo(const WindowEvent& e, std::ostream* os);
const char* KindName(WindowEventKind kind);
}  // namespace vcl::backends

namespace pumped {

using vcl::backends::WindowEvent;
using vcl::backends::WindowEventKind;

inline const vcl::backends::Backend& B() { return vcl::backends::Active(); }

std::vector<WindowEvent> Pump();
// The events of those kinds, in order.
std::vector<WindowEvent> OfKinds(const std::vector<WindowEvent>& events, std::initializer_list<WindowEventKind> kinds);

}  // namespace pumped
