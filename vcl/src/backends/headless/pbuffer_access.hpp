// Reading and clearing a window's pbuffers from outside the context that renders into them,
// through the backend's reader contexts (egl/reader_binding.hpp). One access at a time (a lock):
// not for the paint path.
#pragma once

#include <EGL/egl.h>

#include <cstdint>

namespace vcl::backends::headless {

// Reads w x h pixels at (x, glY) in GL's bottom-up coordinates into rows of dst, bottom row first,
// tightly packed, as 32-bit words 0xAARRGGBB (bytes B, G, R, A).
bool ReadPbuffer(EGLSurface surface, EGLConfig config, int x, int glY, int w, int h,
                 std::uint32_t* dst);

// The same rectangle straight into the caller's rows, without a copy in between, and with the
// fourth byte of every pixel zero (not the pbuffer's alpha). rowPixels is the distance from one row
// to the next in memory, in pixels; topDown puts the top row first (GL's own order is bottom row
// first). False, with nothing read, when the driver cannot turn the rows over while it reads
// (GL_MESA_pack_invert); the caller then reads with ReadPbuffer and turns the rows itself.
bool ReadPbufferInto(EGLSurface surface, EGLConfig config, int x, int glY, int w, int h,
                     std::uint32_t* dst, int rowPixels, bool topDown);

// Copies the depth and stencil buffers named by buffers (GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT)
// of one pbuffer into another of the same config and a size of w x h (presentation.hpp).
bool CopyAncillary(EGLSurface from, EGLSurface to, EGLConfig config, unsigned buffers, int w, int h);

// Fills the pbuffer with black (new and re-created pbuffers start black, not with leftovers).
bool ClearPbuffer(EGLSurface surface, EGLConfig config);

}  // namespace vcl::backends::headless
