// The frame a GLX window presented, for captures, read through GL and never from the X server.
//
// Mesa's software GLX presents a window by copying its back buffer into the X window (through
// shared memory) and leaves the buffer as it was: right after a swap the back buffer is the
// presented frame, and a single-buffered format's buffer is what was drawn. While captures are
// coming (frame_keeping.hpp), each swap first reads the back buffer (glReadPixels, with the
// program's context when it renders into the window, else through a reader context: the one copy
// a readback makes anyway) into a frame store in memory, so that drawing after the swap is not
// captured before it is presented. Captures copy from the store or, a capture of the whole window
// into a bitmap of its size, share the store's rows with the bitmap (which copies them only if it
// is drawn on), so that a capture costs what a raw readback does. A window that is not being
// captured keeps nothing, and its next capture reads the back buffer itself.
#pragma once

#include <cstdint>
#include <memory>

#include "backends/read_pixels.hpp"
#include "backends/x11/glx_surface.hpp"
#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {

// Before a double-buffered window presents, on a connection that works: keeps its back buffer
// while captures are coming, read with the calling thread's context when boundHere (it is current
// on the window), else with a reader context. False when GL refused the read.
bool KeepGlxFrame(const Connection& c, WindowSurface& surface, bool boundHere);

// Reads the part `on` of a ReadWindowPixels request at (x, y) from the window's frame store or,
// when that holds no frame of the window's size, its back buffer; counts as a capture. False on a
// broken connection or when GL refused the read.
bool ReadGlxFrame(const Connection& c, WindowSurface& surface, const PixelSpan& on, int x, int y, std::uint32_t* bgra,
                  int strideBytes);

// The store's rows while they hold the window's last frame at width x height (the window's size)
// and the format shows its pixels as they are (no palette): shared, never written again; counts
// as a capture. A store that holds no frame is filled from the back buffer first when boundHere
// (the calling thread's context is current on the window) on a connection that works. Null
// otherwise.
std::shared_ptr<const util::PixelMemory> ShareGlxFrame(const Connection& c, WindowSurface& surface, bool boundHere,
                                                       int width, int height);

// Gives the frame store's memory back (a window going, or being made again at another size).
void DropGlxFrameStore(WindowSurface& surface);

}  // namespace vcl::backends::x11
