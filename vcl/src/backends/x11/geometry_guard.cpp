#include "backends/x11/geometry_guard.hpp"

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace vcl::backends::x11 {
namespace {

using GetGeometry = Status (*)(::Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                               unsigned*);

// The definition this one stands in front of: the next in the search order, or, when libX11 comes
// earlier than VCL35 (then nothing comes next), libX11's own.
GetGeometry Forwarded() {
    static const GetGeometry next = [] {
        void* found = dlsym(RTLD_NEXT, "XGetGeometry");
        if (!found) {
            if (void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) found = dlsym(x11, "XGetGeometry");
        }
        return reinterpret_cast<GetGeometry>(found);
    }();
    return next;
}

// Any object of VCL35's own, to tell its library apart from others by address.
const char kInsideVcl35 = 0;

}  // namespace

bool GlxGuardInEffect() {
    Dl_info first{}, ours{};
    void* bound = dlsym(RTLD_DEFAULT, "XGetGeometry");
    return bound && dladdr(bound, &first) && dladdr(&kInsideVcl35, &ours) && first.dli_fbase == ours.dli_fbase;
}

}  // namespace vcl::backends::x11

// geometry_guard.hpp says why. Xlib's contract otherwise: the same request, the same result.
extern "C" __attribute__((visibility("default"))) Status XGetGeometry(::Display* display, Drawable drawable,
                                                                      ::Window* root, int* x, int* y,
                                                                      unsigned* width, unsigned* height,
                                                                      unsigned* border, unsigned* depth) {
    const auto forwarded = vcl::backends::x11::Forwarded();
    const Status ok = forwarded ? forwarded(display, drawable, root, x, y, width, height, border, depth) : 0;
    if (!ok) {
        *root = None;
        *x = *y = 0;
        *width = *height = 1;
        *border = *depth = 0;
    }
    return ok;
}
