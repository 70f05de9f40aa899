// The Win32 pixel formats that a list of GL configs gives, the same for every way of reaching GL
// (EGL configs, GLX FBConfigs): each usable config as a single-buffered and a double-buffered
// format, then the classic generic 8-bit formats that a true-colour driver no longer offers
// (3-3-2 RGB and 8-bit colour index). Those need a palette: they render on an 8-8-8 config, and
// what the window shows is quantised through the window's realised palette.
//
// A backend reads its configs' channel sizes into ConfigChannels, keeps those with a classic
// layout, and turns the planned formats back into its own configs by their index.
#pragma once

#include <vector>

#include "vcl/Windows.hpp"

namespace vcl::backends {

enum class PaletteMode { None, Rgb332, ColorIndex };

struct ConfigChannels {
    int bufferSize, red, green, blue, alpha, depth, stencil;
    bool operator==(const ConfigChannels&) const = default;
};

// Fixed-point colour laid out 8-8-8-8, 8-8-8 or 5-6-5: the layouts a Win32 format can describe.
bool ClassicLayout(const ConfigChannels& c);

struct PlannedFormat {
    PIXELFORMATDESCRIPTOR pfd;
    int config;  // index into the configs the plan was made from
    bool doubleBuffered;
    PaletteMode palette;
};

// The formats of configs in Win32's order (index 1 is the first): single- then double-buffered
// for each config, flagged PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL [| PFD_DOUBLEBUFFER], with the
// config's depth and stencil sizes; then the generic formats on the 8-8-8 config without alpha with
// depth 24 and stencil 8 when there is one, else the 8-8-8 config with the most depth and stencil.
std::vector<PlannedFormat> PlanFormats(const std::vector<ConfigChannels>& configs);

}  // namespace vcl::backends
