// Starting EGL on one of Mesa's platforms, and saying why it did not start. Every backend that
// renders through EGL opens its display here, so that a machine without a working OpenGL gets
// the same account of what is missing, whichever backend found out.
#pragma once

#include <EGL/egl.h>

namespace vcl::backends::egl {

// Opens and initialises the display of platform (an EGL_PLATFORM_* value) for nativeDisplay.
// platformExtension is the client extension that platform needs ("EGL_MESA_platform_surfaceless").
// EGL_NO_DISPLAY on failure, and then StartFailure() says why.
EGLDisplay StartDisplay(EGLenum platform, void* nativeDisplay, const char* platformExtension);

// Null while no start has failed; else why the last one did, as a whole sentence for a user:
// what is missing and the Debian packages that provide it. Stays valid until the process ends.
const char* StartFailure();

// The message for a display that started but offers no usable pixel format.
const char* NoPixelFormatMessage();

}  // namespace vcl::backends::egl
