// info and palette: what the designer reads from the Lumivane package and what its registration
// puts on the palette.
#include <algorithm>

#include "designer_run.hpp"

namespace designer_test {
namespace {

using DesignerPackages = DesignerTest;

TEST_F(DesignerPackages, InfoShowsTheRecordAndTheResources) {
    RunResult r = Designer({"info", "Lumivane"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = Lines(r.out);
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("Package:     Lumivane")) << r.out;
    EXPECT_TRUE(has("Kind:        package module, design and run time, never build")) << r.out;
    EXPECT_TRUE(has("Requires:    VCL35")) << r.out;
    EXPECT_TRUE(has("Description: Ombrix Components for Lumivane Designer: TOpenGL")) << r.out;
    EXPECT_TRUE(has("Options:     0x00000030")) << r.out;

    // The eight units in order, the five interface units marked weak.
    auto contains = std::find(lines.begin(), lines.end(), "Contains:");
    ASSERT_GE(lines.end() - contains, 9) << r.out;
    std::vector<std::string> units(contains + 1, contains + 9);
    std::vector<std::string> names;
    for (const std::string& u : units) names.push_back(u.substr(2, u.find(' ', 2) - 2));
    EXPECT_EQ(names, (std::vector<std::string>{"Sysinit", "Windows", "Messages", "Commctrl", "Imm", "Winspool",
                                               "Lumivane", "Opengl"}));
    for (int i = 1; i <= 5; ++i) EXPECT_NE(units[i].find("(weak"), std::string::npos) << units[i];
    for (int i : {0, 6, 7}) EXPECT_EQ(units[i].find("weak"), std::string::npos) << units[i];

    // Resources: the glyph (a 24 x 24, 4-bit DIB: 40 + 16 * 4 + 24 * 12 bytes), the UTF-16
    // description with its null, the four option bytes.
    std::string description = "Ombrix Components for Lumivane Designer: TOpenGL";
    EXPECT_TRUE(has("  TOPENGL  bitmap  392 bytes")) << r.out;
    EXPECT_TRUE(has("  DESCRIPTION  rcdata  " + std::to_string(2 * (description.size() + 1)) + " bytes")) << r.out;
    EXPECT_TRUE(has("  PACKAGEOPTIONS  rcdata  4 bytes")) << r.out;
}

// info reads the record only: neither the missing requirement nor the unit's initialisation
// comes into play.
TEST_F(DesignerPackages, InfoRunsNoUnitAndLoadsNoRequirement) {
    ASSERT_TRUE(BuildNeedsMissingPackage());
    RunResult r = Designer({"info", "./libNeedsMissing.so"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Requires:    VCL35, NoSuchRequirement"), lines.end()) << r.out;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  NeedsMissing (package unit)"), lines.end()) << r.out;
    EXPECT_FALSE(Exists("initialized"));
}

TEST_F(DesignerPackages, PaletteHoldsExactlyTOpenGLOnOmbrix) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"palette"}, {"palette", "Lumivane"}}) {
        RunResult r = Designer(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "Ombrix\n  TOpenGL\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(DesignerPackages, GlyphsAreTheCubeAsPng) {
    RunResult r = Designer({"palette", "--glyphs", "glyphs"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Ombrix\n  TOpenGL\n"), std::string::npos) << r.out;
    ASSERT_TRUE(Exists("glyphs/TOpenGL.png")) << r.out;

    // Corners olive; blue in the top region, lime on the left face, red on the right face.
    std::vector<std::string> seen = PillowProbe("glyphs/TOpenGL.png", {{0, 0}, {23, 0}, {0, 23}, {23, 23}});
    ASSERT_EQ(seen.size(), 5u) << ::testing::PrintToString(seen);
    EXPECT_EQ(seen[0], "24 24 RGB");
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(seen[i], "128 128 0") << "corner " << i;

    std::string count =
        "import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); w, h = im.size;"
        " n = lambda c, xs, ys: sum(1 for x in xs for y in ys if im.getpixel((x, y)) == c);"
        " print(n((0, 0, 255), range(w), range(h // 2)), n((0, 255, 0), range(w // 2), range(h)),"
        " n((255, 0, 0), range(w // 2, w), range(h)))";
    std::string cmd = "/usr/bin/python3 -c \"" + count + "\" '" + File("glyphs/TOpenGL.png") + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    int blue = 0, lime = 0, red = 0;
    EXPECT_EQ(fscanf(p, "%d %d %d", &blue, &lime, &red), 3);
    pclose(p);
    EXPECT_GT(blue, 20);
    EXPECT_GT(lime, 20);
    EXPECT_GT(red, 20);
}

}  // namespace
}  // namespace designer_test
