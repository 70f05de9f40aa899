/*
 * Interns the X atoms once per process and hands every caller the same struct.
 */
#include "backends/x11/atoms.hpp"

namespace vcl::backends::x11 {

const Atoms& TheAtoms(const Connection& c) {
    // Only the first call's connection is used; later calls return the stored atoms.
    static const Atoms atoms = [&c] {
        char* names[] = {const_cast<char*>("WM_PROTOCOLS"),         const_cast<char*>("WM_DELETE_WINDOW"),
                         const_cast<char*>("_NET_WM_NAME"),         const_cast<char*>("_NET_WM_ICON_NAME"),
                         const_cast<char*>("UTF8_STRING"),          const_cast<char*>("_NET_SUPPORTED"),
                         const_cast<char*>("_NET_SUPPORTING_WM_CHECK"), const_cast<char*>("_NET_ACTIVE_WINDOW")};
        ::Atom a[sizeof names / sizeof names[0]] = {};
        XInternAtoms(c.x, names, static_cast<int>(sizeof names / sizeof names[0]), False, a);
        // Filled by position: the names above must keep the order of the fields in Atoms.
        return Atoms{a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]};
    }();
    return atoms;
}

}  // namespace vcl::backends::x11
