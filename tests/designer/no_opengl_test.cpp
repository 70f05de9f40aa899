// The designer's render and the demo on a machine where OpenGL does not start: a failing status
// and the reason, with what is missing and where it comes from, instead of a picture of nothing.
// Commands that need no OpenGL (set) work as before.
#include <filesystem>

#include "designer_run.hpp"

namespace designer_test {
namespace {

struct Missing {
    const char* name;
    const char* variable;
    const char* value;
};
const Missing kMissing[] = {
    {"NoVendor", "__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent.json"},
    {"NoDriver", "LIBGL_DRIVERS_PATH", "/nonexistent"},
};

// The children this test starts inherit the environment (this process started EGL already).
class WithoutOpenGL : public DesignerTest, public ::testing::WithParamInterface<Missing> {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        setenv(GetParam().variable, GetParam().value, 1);
    }
    void TearDown() override {
        unsetenv(GetParam().variable);
        DesignerTest::TearDown();
    }
};

void ExpectNamesWhatIsMissing(const std::string& err) {
    EXPECT_NE(err.find("OpenGL is not available"), std::string::npos) << err;
    EXPECT_NE(err.find("libegl-mesa0"), std::string::npos) << err;
    EXPECT_NE(err.find("libgl1-mesa-dri"), std::string::npos) << err;
}

TEST_P(WithoutOpenGL, RenderFailsAndWritesNothing) {
    WriteFile(File("form.dfm"), kPanelForm);
    RunResult r = Designer({"render", "form.dfm", "-o", "form.png"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("lumivane-designer: render: form.dfm: OpenGL is not available"), std::string::npos) << r.err;
    ExpectNamesWhatIsMissing(r.err);
    EXPECT_FALSE(Exists("form.png"));

    RunResult set = Designer({"set", "form.dfm", "OpenGL1.GLDepthBits=16", "-o", "out.dfm"});
    EXPECT_EQ(set.status, 0) << "set needs no OpenGL: " << set.err;
    EXPECT_TRUE(Exists("out.dfm"));
}

TEST_P(WithoutOpenGL, DemoFailsBeforeAnyFrame) {
    const std::string cube = LUMIVANE_BINARY_DIR "/examples/cube";
    ASSERT_TRUE(std::filesystem::exists(cube)) << cube << " is not built";
    testsupport::CommandResult r = testsupport::RunCommand(testsupport::Quote(cube) + " 5 " + testsupport::Quote(dir_));
    EXPECT_EQ(r.status, 1) << r.output;
    ExpectNamesWhatIsMissing(r.output);
    EXPECT_EQ(r.output.find("frames per second"), std::string::npos) << r.output;
    EXPECT_FALSE(Exists("cube.bmp"));
    EXPECT_FALSE(Exists("cube.pdf"));
}

INSTANTIATE_TEST_SUITE_P(Environments, WithoutOpenGL, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace designer_test
