// The GLX path's side of an x11 window (window_surface.hpp makes, places and maps the X window
// itself): the GLX window drawable its pixel format gives it, and the frame store its captures
// read (glx_frame.hpp). These operations stand in the backend table for the EGL path's ones and
// leave everything about the X window to those.
#pragma once

#include <GL/gl.h>
#include <cstdint>
#include <memory>

#include "backends/backend.hpp"
#include "backends/x11/frame_keeping.hpp"
#include "backends/x11/glx_formats.hpp"
#include "backends/x11/window_surface.hpp"
#include "util/pixel_memory.hpp"
// Last: Xlib's macros (None, Bool, Status, ...) would otherwise rewrite names in the headers above.
#include <GL/glx.h>

namespace vcl::backends::x11 {

struct GlxDrawable {
    GLXWindow drawable = 0;
    const GlxFormat* format = nullptr;
    // The frame store (glx_frame.hpp): the rows of the frame presented last, bottom row first,
    // frameWidth x frameHeight; holdsFrame while they are that frame. Captures may share them
    // (SharedFrame): a shared block is never written again, the next frame goes into another.
    std::shared_ptr<util::PixelMemory> frame;
    int frameWidth = 0, frameHeight = 0;
    bool holdsFrame = false;
    FrameKeeping keeping;
};

bool GlxSetSurfaceFormat(Surface* surface, int format);
void GlxDestroySurface(Surface* surface);
bool GlxResizeSurface(Surface* surface, int width, int height);
bool GlxReadPixels(Surface* surface, int x, int y, int w, int h, std::uint32_t* bgra, int strideBytes);
std::shared_ptr<const util::PixelMemory> GlxSharedFrame(Surface* surface, int width, int height);

}  // namespace vcl::backends::x11
