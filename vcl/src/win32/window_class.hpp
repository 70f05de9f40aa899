// The registry of window classes (RegisterClassA).
#pragma once

#include <memory>

#include "win32/window.hpp"

namespace vcl::win32 {

// The class named by name (case-insensitive) or by an atom (MAKEINTATOM); null when unknown.
std::shared_ptr<const WindowClass> FindWindowClass(LPCSTR nameOrAtom);

}  // namespace vcl::win32
