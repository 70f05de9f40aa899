// The frame a GLX window presented, for captures, read through GL and never from the X server.
//
// Mesa's software GLX presents a window by copying its back buffer into the X window (through
// shared memory) and leaves the buffer as it was: right after a swap the back buffer is the
// presented frame, and a single-buffered format's buffer is what was drawn. Drawing after a swap
// changes it, though, before anything is presented again. So, while captures may come, each swap
// first reads the back buffer (glReadPixels, with the program's context when it renders into the
// window, else through a reader context: the one copy a readback makes anyway) into a frame store in memory, and captures copy from there, or, a capture of the
// whole window into a bitmap of its size, share the store's rows with the bitmap (which copies
// them only if it is drawn on), so that a capture costs what a raw readback does. Captures "may come"
// for a window's first kKeepFramesAfterCapture presentations and for as many after each capture;
// a window that goes on presenting without being captured stops paying for the read, and its next
// capture reads the back buffer itself (the presented frame, unless the program drew after its
// last swap), which starts the reads again.
#pragma once

#include <cstdint>
#include <memory>

#include "backends/read_pixels.hpp"
#include "backends/x11/glx_surface.hpp"
#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {

constexpr int kKeepFramesAfterCapture = 120;

// Before a double-buffered window presents, on a connection that works: keeps its back buffer
// while captures may come, read with the calling thread's context when boundHere (it is current
// on the window), else with a reader context. False when GL refused the read.
bool KeepGlxFrame(const Connection& c, WindowSurface& surface, bool boundHere);

// Reads the part `on` of a ReadWindowPixels request at (x, y) from the window's frame store or,
// when that holds no frame of the window's size, its back buffer; counts as a capture. False on a
// broken connection or when GL refused the read.
bool ReadGlxFrame(const Connection& c, WindowSurface& surface, const PixelSpan& on, int x, int y, std::uint32_t* bgra,
                  int strideBytes);

// The store's rows while they hold the window's last frame at width x height (the window's size)
// and the format shows its pixels as they are (no palette): shared, never written again; counts
// as a capture. Null otherwise.
std::shared_ptr<const util::PixelMemory> ShareGlxFrame(WindowSurface& surface, int width, int height);

// Gives the frame store's memory back (a window going, or being made again at another size).
void DropGlxFrameStore(WindowSurface& surface);

}  // namespace vcl::backends::x11
