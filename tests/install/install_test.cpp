// Installing: the installed tree alone builds and runs an outside program, through the CMake
// package and through pkg-config.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

int Shell(const std::string& cmd) { return std::system((cmd + " >" + "/dev/null 2>&1").c_str()); }

class Install : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("lumivane-install-" + std::to_string(getpid()));
        fs::create_directories(root_);
        prefix_ = root_ / "prefix";
        std::string cmd = "cmake --install '" LUMIVANE_BINARY_DIR "' --prefix '" + prefix_.string() + "'";
        installed_ = Shell(cmd) == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    static fs::path root_, prefix_;
    static bool installed_;
};
fs::path Install::root_, Install::prefix_;
bool Install::installed_ = false;

TEST_F(Install, TreeHoldsHeadersLibrariesAndPackageFiles) {
    ASSERT_TRUE(installed_);
    EXPECT_TRUE(fs::exists(prefix_ / "include/OpenGL.h"));
    EXPECT_TRUE(fs::exists(prefix_ / "include/vcl/Classes.hpp"));
    EXPECT_TRUE(fs::exists(prefix_ / "lib/libVCL35.so"));
    EXPECT_TRUE(fs::exists(prefix_ / "lib/libLumivane.so"));
    EXPECT_TRUE(fs::exists(prefix_ / "lib/cmake/Lumivane/LumivaneConfig.cmake"));
    EXPECT_TRUE(fs::exists(prefix_ / "lib/pkgconfig/lumivane.pc"));
}

TEST_F(Install, CMakePackageBuildsAnOutsideProgram) {
    ASSERT_TRUE(installed_);
    fs::path build = root_ / "cmake-build";
    std::string configure = "cmake -S '" LUMIVANE_SOURCE_DIR "/tests/install/outside' -B '" + build.string() +
                            "' -DCMAKE_PREFIX_PATH='" + prefix_.string() + "'";
    ASSERT_EQ(Shell(configure), 0) << configure;
    ASSERT_EQ(Shell("cmake --build '" + build.string() + "'"), 0);
    EXPECT_EQ(Shell("'" + (build / "outside").string() + "'"), 0);
}

TEST_F(Install, PkgConfigBuildsAnOutsideProgram) {
    ASSERT_TRUE(installed_);
    fs::path exe = root_ / "outside-pc";
    std::string env = "PKG_CONFIG_PATH='" + (prefix_ / "lib/pkgconfig").string() + "' ";
    std::string cmd = env + "c++ -std=c++20 '" LUMIVANE_SOURCE_DIR "/tests/install/outside/main.cpp' -o '" +
                      exe.string() + "' $(" + env + "pkg-config --cflags --libs lumivane) -Wl,-rpath,'" +
                      (prefix_ / "lib").string() + "'";
    ASSERT_EQ(Shell(cmd), 0) << cmd;
    EXPECT_EQ(Shell("'" + exe.string() + "'"), 0);
}

}  // namespace
