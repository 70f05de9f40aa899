// Logical palettes (HPALETTE).
#pragma once

#include <vector>

#include "vcl/Windows.hpp"
#include "win32/handles.hpp"

namespace vcl::win32 {

struct Palette : HandleObject {
    // Position is the palette index; CreatePalette stores 1 to 1024 entries.
    std::vector<PALETTEENTRY> entries;
};

// The pointer is borrowed: DeleteObject destroys the palette.
inline Palette* LookupPalette(HPALETTE h) noexcept { return LookupAs<Palette>(HandleKind::Palette, h); }

}  // namespace vcl::win32
