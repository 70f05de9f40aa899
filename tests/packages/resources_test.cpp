// Resources of the Lumivane package: the exact bytes of DESCRIPTION and PACKAGEOPTIONS, the glyph
// TOPENGL decoded by Pillow, lookups that fail, and the generated source kept in step with its
// generator.
#include <gtest/gtest.h>

#include <vcl/Graphics.hpp>

#include "support/test_support.hpp"


#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include <vcl/Resources.hpp>
#include <vcl/SysUtils.hpp>

#include "package_fixture.hpp"

namespace package_tests {
namespace {

using namespace vcl;

// Fetches a resource in the usual steps of find, load, lock and size, and copies it into a string.
// The size is passed along so that zero bytes inside the data survive. The two marker texts show
// in a failed comparison whether the lookup or the loading went wrong.
std::string ResourceBytes(HMODULE module, TResourceId name, TResourceId type) {
    HRSRC r = FindResource(module, name, type);
    if (!r) return "<not found>";
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, r)));
    return data ? std::string(data, SizeofResource(module, r)) : "<no data>";
}

// Writes each character as its own byte followed by a zero byte, then a two-byte terminator. "TO"
// becomes 54 00 4F 00 00 00 in hexadecimal. This is right for ASCII only, where the high byte of a
// UTF-16 unit is zero.
std::string Utf16Le(const std::string& ascii) {
    std::string s;
    for (char c : ascii) s += std::string{c, '\0'};
    return s + std::string(2, '\0');
}

std::string RunCommand(const std::string& command) { return testsupport::CommandOutput(command); }

class ResourceTest : public PackageTest {
protected:
    // The base fixture is set up before the package is loaded, and TearDown undoes this in the
    // opposite order, so the package is gone before the base cleans up.
    void SetUp() override {
        PackageTest::SetUp();
        module = LoadPackage("Lumivane");
    }
    void TearDown() override {
        UnloadPackage(module);
        PackageTest::TearDown();
    }
    HMODULE module = nullptr;
};

TEST_F(ResourceTest, DescriptionAndOptionsHoldTheirExactBytes) {
    EXPECT_EQ(ResourceBytes(module, "DESCRIPTION", RT_RCDATA),
              Utf16Le("Ombrix Components for Lumivane Designer: TOpenGL"));
    EXPECT_EQ(ResourceBytes(module, "PACKAGEOPTIONS", RT_RCDATA), std::string("\x30\0\0\0", 4));
    EXPECT_EQ(ResourceBytes(module, "packageoptions", MAKEINTRESOURCE(RT_RCDATA)), std::string("\x30\0\0\0", 4))
        << "names ignore case; integer types also come as MAKEINTRESOURCE";
}

TEST_F(ResourceTest, FailedLookupsSayWhy) {
    struct Case {
        HMODULE module;
        TResourceId name;
        TResourceId type;
        DWORD error;
    };
    // VCL35 is loaded because Lumivane requires it. It serves as a valid module that does not hold
    // the resources asked for.
    HMODULE vcl35 = FindPackage("VCL35");
    // The codes tell the failures apart. TOPENGL exists, but not under RT_RCDATA, so the name is
    // reported; no resource has the type BITMAPS, so the type is reported. VCL35 gives the code
    // for a module with no resource data, and a null module is an invalid handle.
    const Case cases[] = {
        {module, "TOPENGL", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
        {module, "TOPENGL", "BITMAPS", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {module, "TOPENGLX", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {module, 1, RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {vcl35, "TOPENGL", RT_BITMAP, ERROR_RESOURCE_DATA_NOT_FOUND},
        {nullptr, "TOPENGL", RT_BITMAP, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResource(c.module, c.name, c.type), nullptr) << c.error;
        EXPECT_EQ(GetLastError(), c.error);
    }
    // A resource handle is good only with the module it came from.
    HRSRC glyph = FindResource(module, "TOPENGL", RT_BITMAP);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(SizeofResource(vcl35, glyph), 0u);
    EXPECT_EQ(LoadResource(vcl35, glyph), nullptr);
}

// Copying the bytes avoids a misaligned read through a cast pointer. The value is taken in the
// byte order of the machine, so it matches the little-endian bitmap only on a little-endian one.
// The caller makes sure that four bytes follow the offset.
std::uint32_t U32(const std::string& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
    std::uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

TEST_F(ResourceTest, GlyphIsTheCubeOn24x24With16StandardColours) {
    std::string dib = ResourceBytes(module, "TOPENGL", RT_BITMAP);
    // A row of 24 pixels at 4 bits takes 96 bits, or 12 bytes. That is already a multiple of four,
    // so the rows need no padding. Stopping here on a wrong size also protects the fixed offsets
    // read below.
    ASSERT_EQ(dib.size(), 40u + 16 * 4 + 12 * 24) << "BITMAPINFOHEADER, 16 colours, 24 rows of 12 bytes";
    EXPECT_EQ(U32(dib, 0), 40u);
    EXPECT_EQ(static_cast<std::int32_t>(U32(dib, 4)), 24);
    // The height is a signed field, and a negative one would mean rows stored from the top down,
    // so it is read as signed.
    EXPECT_EQ(static_cast<std::int32_t>(U32(dib, 8)), 24) << "positive height: rows bottom-up";
    EXPECT_EQ(U16(dib, 12), 1);
    EXPECT_EQ(U16(dib, 14), 4) << "4 bits per pixel";
    EXPECT_EQ(U32(dib, 16), 0u) << "uncompressed";

    // As a .bmp file: the 14-byte file header in front of the resource.
    std::string file = "BM";
    auto put32 = [&file](std::uint32_t v) { file.append(reinterpret_cast<const char*>(&v), 4); };
    // The header gives the file size, 14 + 392 = 406, then four reserved bytes, then the offset of
    // the pixels, 14 + 40 + 64 = 118.
    put32(static_cast<std::uint32_t>(14 + dib.size()));
    put32(0);
    put32(14 + 40 + 64);
    file += dib;
    std::string bmp = ScratchFolder() + "/glyph.bmp";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(bmp, std::ios::binary) << file;

    // The script prints one fact per line, starting with a keyword that the loop below sorts by.
    // The first 48 palette values are 16 colours of three channels. A colour without a single
    // pixel makes min() fail, and the error then appears in the output.
    const char* script = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
print('size', *im.size)
print('mode', im.mode)
print('palette', *im.getpalette()[:48])
rgb = im.convert('RGB')
names = {(128, 128, 0): 'olive', (0, 0, 255): 'blue', (0, 255, 0): 'lime', (255, 0, 0): 'red', (0, 0, 0): 'black'}
for x, y in [(0, 0), (23, 0), (0, 23), (23, 23), (11, 5), (12, 9), (5, 12), (7, 15), (17, 14), (15, 16)]:
    print('pixel', x, y, names.get(rgb.getpixel((x, y)), 'other'))
for colour in ('blue', 'lime', 'red'):
    pts = [(x, y) for y in range(24) for x in range(24) if names.get(rgb.getpixel((x, y))) == colour]
    xs = [p[0] for p in pts]; ys = [p[1] for p in pts]
    print('extent', colour, len(pts), min(xs), max(xs), min(ys), max(ys))
)";
    // Our own reader sees the same picture.
    {
        vcl::TBitmap glyph;
        glyph.LoadFromFile(bmp);
        EXPECT_EQ(glyph.Width(), 24);
        EXPECT_EQ(glyph.Height(), 24);
        EXPECT_EQ(glyph.PixelFormat(), vcl::pf4bit);
        vcl::TCanvas* c = glyph.Canvas();
        for (auto [x, y] : {std::pair{0, 0}, {23, 0}, {0, 23}, {23, 23}})
            EXPECT_EQ(static_cast<vcl::TColor>(c->Pixels[x][y]), vcl::clOlive) << x << "," << y;
        EXPECT_EQ(static_cast<vcl::TColor>(c->Pixels[11][5]), vcl::clBlue);
        EXPECT_EQ(static_cast<vcl::TColor>(c->Pixels[5][12]), vcl::clLime);
        EXPECT_EQ(static_cast<vcl::TColor>(c->Pixels[17][14]), vcl::clRed);
    }

    std::string checker = bmp + ".py";
    std::ofstream(checker) << script;
    // Errors are merged into the output, so a missing module or an exception in the script shows
    // up in the messages of the assertions that print it.
    std::string out = RunCommand("/usr/bin/python3 " + checker + " " + bmp + " 2>&1");
    std::remove(bmp.c_str());
    std::remove(checker.c_str());

    // "size w h", "mode m", "palette ...", "pixel x y colour", "extent colour count x0 x1 y0 y1".
    std::map<std::string, std::string> facts;
    std::map<std::string, std::string> pixels;
    std::map<std::string, std::vector<int>> extent;
    std::istringstream in(out);
    // Each line goes to one of three maps by its first word. "pixel 11 5 blue" sets pixels["11,5"]
    // to "blue", an extent line appends its numbers under its colour, and "size 24 24" sets
    // facts["size"] to "24 24".
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string kind;
        w >> kind;
        if (kind == "pixel") {
            std::string x, y, colour;
            w >> x >> y >> colour;
            pixels[x + "," + y] = colour;
        } else if (kind == "extent") {
            std::string colour;
            w >> colour;
            // Extraction stops at the end of the line, so a complete line leaves five numbers for
            // its colour.
            for (int v; w >> v;) extent[colour].push_back(v);
        } else if (line.size() > kind.size()) {
            // The condition above leaves out empty lines and single words, so the start position
            // never lies past the end of the line.
            facts[kind] = line.substr(kind.size() + 1);
        }
    }
    // Looking up a missing key yields an empty string, so if the script failed the test ends here
    // and shows what it printed.
    ASSERT_EQ(facts["size"], "24 24") << out;
    EXPECT_EQ(facts["mode"], "P");
    // Pillow lists each colour as red, green, blue. The light grey 192 comes at index 7 and the
    // dark grey 128 at index 8, in the order of the standard 16-colour palette.
    EXPECT_EQ(facts["palette"],
              "0 0 0 128 0 0 0 128 0 128 128 0 0 0 128 128 0 128 0 128 128 192 192 192 "
              "128 128 128 255 0 0 0 255 0 255 255 0 0 0 255 255 0 255 0 255 255 255 255 255");
    for (const char* p : {"0,0", "23,0", "0,23", "23,23"}) EXPECT_EQ(pixels[p], "olive") << p;
    EXPECT_EQ(pixels["11,5"], "blue");
    EXPECT_EQ(pixels["12,9"], "blue");
    EXPECT_EQ(pixels["5,12"], "lime");
    EXPECT_EQ(pixels["7,15"], "lime");
    EXPECT_EQ(pixels["17,14"], "red");
    EXPECT_EQ(pixels["15,16"], "red");
    // {count, min x, max x, min y, max y}: the top in the upper half, the faces either side.
    ASSERT_EQ(extent["blue"].size(), 5u) << out;
    EXPECT_GT(extent["blue"][0], 60);
    // Index 4 is the largest y, so no blue pixel lies below row 12.
    EXPECT_LE(extent["blue"][4], 12);
    ASSERT_EQ(extent["lime"].size(), 5u);
    EXPECT_GT(extent["lime"][0], 60);
    // Lime must end by column 11 and red must begin at column 12 or later, so the two faces share
    // no column.
    EXPECT_LE(extent["lime"][2], 11);
    EXPECT_GE(extent["lime"][3], 8);
    ASSERT_EQ(extent["red"].size(), 5u);
    EXPECT_GT(extent["red"][0], 60);
    EXPECT_GE(extent["red"][1], 12);
    EXPECT_GE(extent["red"][3], 8);
}

TEST_F(ResourceTest, GeneratedSourceMatchesItsGenerator) {
    std::string out = ScratchFolder() + "/generated";
    // The shell runs the generator only if the folder could be made, so a zero status means that
    // both steps succeeded. The generator writes to the scratch folder and leaves the source tree
    // as it is.
    ASSERT_EQ(std::system(("mkdir -p " + out + " && /usr/bin/python3 " LUMIVANE_SOURCE_DIR
                           "/package/resources/make_resources.py --out " + out).c_str()),
              0);
    EXPECT_EQ(ReadFile(out + "/resource_data.cpp"), ReadFile(LUMIVANE_SOURCE_DIR "/package/resource_data.cpp"))
        << "run package/resources/make_resources.py";
    std::string bmp = ReadFile(out + "/TOPENGL.bmp");
    EXPECT_EQ(bmp, ReadFile(LUMIVANE_SOURCE_DIR "/package/resources/TOPENGL.bmp"));
    // The next check cuts off 14 bytes, and substr throws if the string is shorter than that.
    ASSERT_GT(bmp.size(), 14u);
    // A bitmap resource is the .bmp file without its 14-byte file header, so the rest of the file
    // must equal the resource byte for byte.
    EXPECT_EQ(bmp.substr(14), ResourceBytes(module, "TOPENGL", RT_BITMAP)) << "the module holds the file's bitmap";
    std::system(("rm -rf " + out).c_str());
}

}  // namespace
}  // namespace package_tests
