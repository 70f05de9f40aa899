/*
 * Finds the bitmap resource named after a class and turns it into a Surface of 32-bit pixels, top
 * row first. The resource lacks the file header that TBitmap expects, so one is built in front of
 * it; TBitmap then decodes whatever depth it has, and the rows are copied out and flipped. A
 * missing resource gives nullopt, while one that cannot be read throws std::runtime_error.
 */
#include "class_glyph.hpp"

#include <cctype>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <vcl/Graphics.hpp>
#include <vcl/Resources.hpp>

namespace designer {
namespace {

// Reading byte by byte gives the little-endian value at any alignment. The cast keeps the top byte
// from being shifted into an int's sign bit.
std::uint32_t ReadU32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t ReadU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The resource's bytes with a file header in front, so that they read as a .bmp file.
std::string AsBitmapFile(const unsigned char* dib, std::size_t size) {
    if (size < 12) throw std::runtime_error("the bitmap resource is too short for a header");
    std::uint32_t headerSize = ReadU32(dib);
    // 12 is the old core header. Any other must have at least 40 bytes and fit in the resource,
    // which keeps the reads up to offset 35 below inside the data.
    if (headerSize != 12 && (headerSize < 40 || headerSize > size))
        throw std::runtime_error("the bitmap resource has a header of " + std::to_string(headerSize) + " bytes");
    std::size_t tableBytes;
    if (headerSize == 12) {
        unsigned bits = ReadU16(dib + 10);
        // The core header's colour entries take 3 bytes, so 8 bits per pixel give 256 * 3 = 768.
        tableBytes = bits <= 8 ? (std::size_t(1) << bits) * 3 : 0;
    } else {
        unsigned bits = ReadU16(dib + 14);
        std::uint32_t compression = ReadU32(dib + 16);
        std::uint32_t used = ReadU32(dib + 32);
        // A count of 0 means a full table up to 8 bits per pixel and none above.
        std::size_t colours = used ? used : bits <= 8 ? std::size_t(1) << bits : 0;
        // The three colour masks follow a 40-byte header; longer headers contain them.
        std::size_t masks = compression == vcl::BI_BITFIELDS && headerSize == 40 ? 12 : 0;
        tableBytes = colours * 4 + masks;
    }
    vcl::BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfSize = static_cast<vcl::DWORD>(sizeof file + size);
    // The pixels start after both headers and the table: 14 + 40 + 16 * 4 = 118 for a 4-bit bitmap
    // with a full table.
    file.bfOffBits = static_cast<vcl::DWORD>(sizeof file + headerSize + tableBytes);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(dib), size);
    return bytes;
}

}  // namespace

std::string GlyphResourceName(const std::string& ClassName) {
    std::string name = ClassName;
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
    // first. "TButton" becomes "TBUTTON".
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::optional<Surface> LoadClassGlyph(vcl::HMODULE Module, const std::string& ClassName) {
    std::string name = GlyphResourceName(ClassName);
    vcl::HRSRC found = vcl::FindResource(Module, name.c_str(), vcl::RT_BITMAP);
    if (!found) return std::nullopt;
    vcl::DWORD size = vcl::SizeofResource(Module, found);
    const auto* data = static_cast<const unsigned char*>(vcl::LockResource(vcl::LoadResource(Module, found)));
    if (!data) return std::nullopt;

    vcl::TMemoryStream stream;
    std::string file = AsBitmapFile(data, size);
    stream.WriteBuffer(file.data(), static_cast<long>(file.size()));
    // Writing left the position at the end, and loading reads from the current position.
    stream.SetPosition(0);
    vcl::TBitmap bitmap;
    try {
        bitmap.LoadFromStream(stream);
        // The copy below counts on 4 bytes per pixel, which also leaves the rows without padding.
        bitmap.SetPixelFormat(vcl::pf32bit);
    } catch (const vcl::Exception& e) {
        throw std::runtime_error("the bitmap " + name + ": " + e.Message());
    }

    // A 32-bit BI_RGB copy: bottom-up rows of (B, G, R, 0), which is 0x00RRGGBB as a word.
    unsigned int infoSize = 0, imageSize = 0;
    vcl::GetDIBSizes(bitmap.Handle(), infoSize, imageSize);
    std::vector<unsigned char> info(infoSize);
    std::vector<std::uint32_t> bits((imageSize + 3) / 4);
    if (!vcl::GetDIB(bitmap.Handle(), nullptr, info.data(), bits.data()))
        throw std::runtime_error("the bitmap " + name + " cannot be copied");
    int w = bitmap.Width(), h = bitmap.Height();
    std::vector<std::uint32_t> topDown(static_cast<std::size_t>(w) * h);
    // Row y comes from row h - 1 - y: with h = 16, the top row is the last one in bits.
    for (int y = 0; y < h; ++y)
        std::memcpy(&topDown[static_cast<std::size_t>(y) * w], &bits[static_cast<std::size_t>(h - 1 - y) * w],
                    static_cast<std::size_t>(w) * 4);
    return SurfaceFromPixels(topDown.data(), w, h, w * 4);
}

}  // namespace designer
