// What keeps Mesa's GLX from drawing into a buffer of a garbage size when the X server has gone.
//
// Mesa's software GLX (drisw, seen with Mesa 22.3) asks the server for a window's size with
// XGetGeometry whenever the window's buffers may have changed (after every swap, at every bind)
// and does not look at whether the request succeeded: on a dead connection Xlib returns at once
// without writing the outputs, and Mesa allocates and clears buffers of whatever its stack held
// (seconds of memset, now and then a crash). Mesa's work on a window happens inside the
// application's own GL calls, so no check of ours can stand between the loss and that query.
//
// So VCL35 defines XGetGeometry itself, with default visibility: it forwards to the next
// definition (Xlib's) and, when the request fails, fills the outputs with a window of 1 x 1 at
// (0, 0), without a border, root or depth. Mesa then sizes the window's buffers 1 x 1, draws the
// frames that follow into them quickly and presents nothing (Xlib drops requests on a dead
// connection). A caller that looks at the result sees Xlib's; only one that does not (Mesa) sees
// the outputs differ. Nothing else of Xlib's is replaced.
//
// The definition takes effect for Mesa's vendor library (libGLX_mesa, which glvnd dlopens) only
// when it is the first XGetGeometry in the process's global scope, that is when libVCL35 comes
// before libX11 in the order the dynamic loader searches: the program's own libraries in their
// link order, then the libraries those need. A program built with CMake against the component's
// package has VCL35 among its own libraries, before any it links after; one that names libX11
// first, or loads VCL35 with dlopen, does not. GlxGuardInEffect says which.
#pragma once

namespace vcl::backends::x11 {

// Whether dlsym(RTLD_DEFAULT, "XGetGeometry") (the definition a dlopen'ed library binds to) is
// VCL35's: then GLX is safe from a dead server, and the x11 backend may take it unasked.
bool GlxGuardInEffect();

}  // namespace vcl::backends::x11
