// The atoms the backend speaks to window managers and other clients with, interned together in
// one round trip on first use.
#pragma once

#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {

struct Atoms {
    ::Atom wmProtocols;
    ::Atom wmDeleteWindow;
    ::Atom netWmName;
    ::Atom netWmIconName;
    ::Atom utf8String;
    ::Atom netSupported;
    ::Atom netSupportingWmCheck;
    ::Atom netActiveWindow;
};

const Atoms& TheAtoms(const Connection& c);

}  // namespace vcl::backends::x11
