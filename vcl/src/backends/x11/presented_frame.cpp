#include "backends/x11/presented_frame.hpp"

#include <GL/gl.h>

#include <algorithm>

#include "backends/egl/reader_binding.hpp"
#include "backends/egl/surface_copy.hpp"
#include "backends/egl/surface_pixels.hpp"
#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {

bool KeepPresentedFrame(EGLDisplay d, WindowSurface& s) {
    if (s.frame == EGL_NO_SURFACE || s.egl == EGL_NO_SURFACE) return true;
    std::lock_guard<std::mutex> g(egl::ReaderLock());
    // A surface that does not preserve its buffer has nothing to read after the swap but the copy.
    s.frameIsLastPresented = !s.preserved || s.keeping.KeepThisFrame();
    if (!s.frameIsLastPresented) return true;
    // The binding flushes the application's drawing first, so the copy takes the whole frame.
    egl::ReaderBinding binding(d, s.frame, s.egl, s.format->config);
    return binding.Bound() && egl::CopySurfaceBuffers(d, eglGetCurrentContext(), s.frame, s.egl, s.width, s.height,
                                                      GL_COLOR_BUFFER_BIT);
}

bool ReadPresentedFrame(WindowSurface& s, const PixelSpan& on, int x, int y, std::uint32_t* bgra, int strideBytes) {
    const Connection* c = Open();
    // Binding a window surface asks the server for the window's size: not on a broken connection.
    if (!c || ConnectionBroken(*c)) return Unavailable();
    if (s.egl == EGL_NO_SURFACE) return false;
    std::lock_guard<std::mutex> g(egl::ReaderLock());
    s.keeping.Captured();
    const EGLSurface source = s.frame != EGL_NO_SURFACE && s.frameIsLastPresented ? s.frame : s.egl;
    egl::ReaderBinding binding(c->egl, source, s.format->config);
    return binding.Bound() && egl::ReadCurrentFrame(on, s.height, x, y, bgra, strideBytes);
}

}  // namespace vcl::backends::x11
