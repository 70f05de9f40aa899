// A refused backend choice (LUMIVANE_BACKEND naming no backend of the build, or one that cannot
// start) is not a failure to hide behind a null HWND: the first window raises it, naming the value
// and what is accepted. The pixel-format calls raise the same through RequireOpenGL.
#pragma once

namespace vcl::win32 {

// Raises EOSError with backends::StartUpFailure(), unless start-up found a backend.
void RequirePlatform();

}  // namespace vcl::win32
