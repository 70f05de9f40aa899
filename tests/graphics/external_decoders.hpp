// What two independent decoders (Pillow, ImageMagick) see in an image file, as text to compare.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace bmptest {

// What a command writes on its standard output.
inline std::string RunCommand(const std::string& command) { return testsupport::CommandOutput(command); }

// "r g b" per pixel (0x00RRGGBB words), row by row.
inline std::string AsText(const std::vector<std::uint32_t>& pixels) {
    std::string s;
    for (std::uint32_t p : pixels)
        s += std::to_string(p >> 16 & 0xFF) + " " + std::to_string(p >> 8 & 0xFF) + " " +
             std::to_string(p & 0xFF) + "\n";
    return s;
}

// "W H MODE" and then the pixels as AsText writes them.
inline std::string PillowPixels(const std::string& path) {
    return RunCommand(
        "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]);"
        " print(im.size[0], im.size[1], im.mode);"
        " [print(*px[:3]) for px in im.convert('RGB').getdata()]\" '" + path + "' 2>&1");
}

inline std::string ImageMagickPixels(const std::string& path) {
    std::string text = RunCommand("convert '" + path + "' txt:- 2>&1");
    std::string s;
    std::size_t pos = 0;
    while ((pos = text.find(": (", pos)) != std::string::npos) {
        unsigned r, g, b;
        if (std::sscanf(text.c_str() + pos, ": (%u,%u,%u", &r, &g, &b) == 3)
            s += std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + "\n";
        pos += 3;
    }
    return s;
}

}  // namespace bmptest
