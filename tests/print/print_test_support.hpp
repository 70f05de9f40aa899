// Shared by the printing tests: private folders, running the PDF tools (pdfinfo, pdfimages,
// pdftoppm from poppler) and reading what they say, and DIB pictures whose corners tell
// orientation and colour order apart.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dib/dib_header.hpp"
#include "support/test_support.hpp"

namespace printtest {

using testsupport::CommandResult;
using testsupport::Quote;
using testsupport::RunCommand;

// A private folder per test, named for the printing tests.
class TempDir : public testsupport::TempDir {
public:
    explicit TempDir(const std::string& tag = "print") : testsupport::TempDir(tag) {}
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct PdfInfo {
    bool ok = false;
    int pages = 0;
    double widthPt = 0, heightPt = 0;
    std::string title;
    std::string raw;
};

inline PdfInfo ReadPdfInfo(const std::string& pdf) {
    PdfInfo info;
    CommandResult r = RunCommand("pdfinfo " + Quote(pdf));
    info.raw = r.output;
    info.ok = r.status == 0;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Pages:", 0) == 0) info.pages = std::stoi(line.substr(6));
        if (line.rfind("Page size:", 0) == 0) std::sscanf(line.c_str(), "Page size: %lf x %lf", &info.widthPt, &info.heightPt);
        if (line.rfind("Title:", 0) == 0) {
            auto at = line.find_first_not_of(' ', 6);
            info.title = at == std::string::npos ? "" : line.substr(at);
        }
    }
    return info;
}

// One row of `pdfimages -list`: an image as stored in the file.
struct StoredImage {
    int width = 0, height = 0;
    std::string encoding;    // "image" for a Flate-compressed raw image, "jpeg", ...
    std::string interpolate; // "no" / "yes"
};

inline std::vector<StoredImage> ListImages(const std::string& pdf) {
    std::vector<StoredImage> images;
    std::istringstream lines(RunCommand("pdfimages -list " + Quote(pdf)).output);
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
        if (row++ < 2) continue;  // the header and the rule under it
        std::istringstream f(line);
        std::string page, num, type, color, comp, bpc;
        StoredImage im;
        if (f >> page >> num >> type >> im.width >> im.height >> color >> comp >> bpc >> im.encoding >> im.interpolate)
            images.push_back(im);
    }
    return images;
}

// The RGB bytes of the index-th image pdfimages extracts, with its size.
struct Extracted {
    int width = 0, height = 0;
    std::string rgb;
};
inline Extracted ExtractedImage(const std::string& pdf, const testsupport::TempDir& work, int index = 0) {
    Extracted e;
    if (RunCommand("pdfimages " + Quote(pdf) + " " + Quote(work.File("img"))).status != 0) return e;
    char name[32];
    std::snprintf(name, sizeof name, "img-%03d.ppm", index);
    std::istringstream in(ReadFile(work.File(name)));
    std::string magic;
    int maxval = 0;
    in >> magic >> e.width >> e.height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255) return Extracted{};
    e.rgb.assign(std::istreambuf_iterator<char>(in), {});
    return e;
}

// A page rendered by pdftoppm: 8-bit RGB.
struct Raster {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::uint32_t At(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
};

inline Raster RenderPage(const std::string& pdf, int dpi, int page, const std::string& workDir) {
    Raster r;
    std::string prefix = workDir + "/render-" + std::to_string(page) + "-" + std::to_string(dpi);
    CommandResult c = RunCommand("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                          std::to_string(page) + " -singlefile " + Quote(pdf) + " " + Quote(prefix));
    if (c.status != 0) return r;
    std::string data = ReadFile(prefix + ".ppm");
    std::istringstream in(data);
    std::string magic;
    int maxval = 0;
    in >> magic >> r.width >> r.height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255) return Raster{};
    r.rgb.resize(static_cast<std::size_t>(r.width) * r.height * 3);
    in.read(reinterpret_cast<char*>(r.rgb.data()), static_cast<std::streamsize>(r.rgb.size()));
    return r;
}

inline bool Near(std::uint32_t rgb, std::uint32_t expected, int tolerance = 8) {
    for (int shift = 0; shift <= 16; shift += 8) {
        int a = rgb >> shift & 0xFF, b = expected >> shift & 0xFF;
        if (a - b > tolerance || b - a > tolerance) return false;
    }
    return true;
}

inline std::string Hex(std::uint32_t rgb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", rgb);
    return buf;
}

// The colours of a quadrant picture as it should appear: top-left, top-right, bottom-left,
// bottom-right.
inline constexpr std::uint32_t kTopLeft = 0xE02020, kTopRight = 0x20C040, kBottomLeft = 0x2040E0,
                               kBottomRight = 0xF0D020;

// DIB pixels in the layout a printer DC receives, holding a quadrant picture.
struct TestDib {
    int width = 0, height = 0, bitCount = 24;
    bool topDown = false;
    std::vector<std::uint8_t> bits;

    vcl::graphics::DibFormat Format() const {
        vcl::graphics::DibFormat f;
        f.width = width, f.height = height, f.topDown = topDown, f.bitCount = bitCount;
        vcl::graphics::SetDefaultMasks(f);
        return f;
    }
    std::size_t Stride() const { return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4; }
};

inline TestDib QuadrantDib(int width, int height, int bitCount, bool topDown) {
    TestDib d{width, height, bitCount, topDown, {}};
    d.bits.assign(d.Stride() * height, 0);
    for (int visibleY = 0; visibleY < height; ++visibleY) {
        int stored = topDown ? visibleY : height - 1 - visibleY;
        std::uint8_t* row = d.bits.data() + d.Stride() * stored;
        for (int x = 0; x < width; ++x) {
            bool right = x >= width / 2, bottom = visibleY >= height / 2;
            std::uint32_t c = bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft);
            std::uint8_t* p = row + x * (bitCount / 8);
            p[0] = c & 0xFF;
            p[1] = c >> 8 & 0xFF;
            p[2] = c >> 16 & 0xFF;
        }
    }
    return d;
}

}  // namespace printtest
