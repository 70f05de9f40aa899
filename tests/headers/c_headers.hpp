// The system's C headers whose macros and globals meet names of ours: glib's TRUE and FALSE,
// Xlib's Screen type and event macros (KeyPress ...), GL's and EGL's own.
#include <EGL/egl.h>
#include <GL/gl.h>
#include <glib.h>
#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define LUMIVANE_TEST_HAVE_XLIB 1
#endif
