// A class's palette glyph: the bitmap resource named after the class in upper case, in the module
// of the package that registered it. A bitmap resource is a .bmp file without its 14-byte file
// header; the glyph is decoded by the framework's own bitmap reader.
#pragma once

#include <optional>
#include <string>

#include <vcl/SysUtils.hpp>

#include "png_image.hpp"

namespace designer {

// "TOPENGL" for TOpenGL.
std::string GlyphResourceName(const std::string& ClassName);

// The glyph, or nothing when the module holds no such bitmap. Raises std::runtime_error for a
// resource that is not a valid bitmap.
std::optional<Surface> LoadClassGlyph(vcl::HMODULE Module, const std::string& ClassName);

}  // namespace designer
