// What a program that only shows an OpenGL picture has loaded by its first frame: neither libcups,
// Pango nor cairo, which VCL35 opens when a program first prints, lays out text or draws. Checked in a fresh
// process (this program run again), since the other tests here may well have drawn text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "paint_fixture.hpp"
#include "support/test_support.hpp"

namespace {

constexpr const char* kFreshRun = "LUMIVANE_TEST_FRESH_FIRST_FRAME";

// The mapped files of this process whose names hold `part`, one a line.
std::string MappedFiles(const char* part) {
    std::ifstream maps("/proc/self/maps");
    std::string line, found;
    while (std::getline(maps, line))
        if (line.find(part) != std::string::npos && found.find(line.substr(line.rfind(' ') + 1)) == std::string::npos)
            found += line.substr(line.rfind(' ') + 1) + "\n";
    return found;
}

TEST_F(PaintTest, AFirstFrameLoadsNoneOfLibcupsPangoAndCairo) {
    if (std::getenv(kFreshRun)) {  // the run in the fresh process
        gl->SetOnGLPaint(DrawRedLeftHalf);
        Show();
        gl->Repaint();
        ASSERT_EQ(ShownColor(gl, 8, 24), clRed) << "no first frame";
        EXPECT_EQ(MappedFiles("libcups"), "");
        EXPECT_EQ(MappedFiles("libpango"), "");
        EXPECT_EQ(MappedFiles("libglib"), "");
        EXPECT_EQ(MappedFiles("libcairo"), "");
        return;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    testsupport::CommandResult r = testsupport::RunCommand(
        std::string(kFreshRun) + "=1 LUMIVANE_BACKEND=headless " + testsupport::Quote(self) +
        " --gtest_filter=PaintTest.AFirstFrameLoadsNoneOfLibcupsPangoAndCairo 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}

}  // namespace
