// Reading and clearing a window's pbuffers from outside the context that renders into them,
// through the backend's reader contexts (egl/reader_binding.hpp). One access at a time
// (egl::ReaderLock): not for the paint path.
#pragma once

#include <EGL/egl.h>

#include <cstdint>

#include "backends/read_pixels.hpp"

namespace vcl::backends::headless {

// Reads the part `on` of a ReadWindowPixels request at (x, y) from the pbuffer, which is
// height rows high (egl/surface_pixels.hpp).
bool ReadPbufferFrame(EGLSurface surface, EGLConfig config, int height, const PixelSpan& on, int x, int y,
                      std::uint32_t* bgra, int strideBytes);

// Copies the depth and stencil buffers named by buffers (GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT)
// of one pbuffer into another of the same config and a size of w x h (presentation.hpp).
bool CopyAncillary(EGLSurface from, EGLSurface to, EGLConfig config, unsigned buffers, int w, int h);

}  // namespace vcl::backends::headless
