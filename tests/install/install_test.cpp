// Installing: the installed tree alone builds and runs outside programs, through the CMake
// package and through pkg-config, on the compiler's default standard: the package itself must
// ask for C++20. One of the programs is the README's "Using the control" example exactly as the
// README shows it, taken from README.md each run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "install/install_support.hpp"

namespace fs = std::filesystem;
using namespace install_support;

namespace {

class Install : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("lumivane-install-" + std::to_string(getpid()));
        fs::create_directories(root_);
        prefix_ = root_ / "prefix";
        std::string cmd = "cmake --install '" LUMIVANE_BINARY_DIR "' --prefix '" + prefix_.string() + "'";
        installed_ = Shell(cmd) == 0;
        snippet_ = root_ / "readme_snippet.cpp";
        std::ofstream(snippet_) << ReadmeSnippetProgram();
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    static fs::path root_, prefix_, snippet_;
    static bool installed_;
};
fs::path Install::root_, Install::prefix_, Install::snippet_;
bool Install::installed_ = false;

TEST_F(Install, TreeHoldsHeadersLibrariesAndPackageFiles) {
    ASSERT_TRUE(installed_);
    EXPECT_TRUE(fs::exists(prefix_ / "include/lumivane/OpenGL.h"));
    EXPECT_TRUE(fs::exists(prefix_ / "include/lumivane/vcl/Classes.hpp"));
    EXPECT_FALSE(fs::exists(prefix_ / "include/OpenGL.h"));  // nothing at the top, where others collide
    EXPECT_TRUE(fs::exists(prefix_ / "lib/libVCL35.so"));
    EXPECT_TRUE(fs::exists(prefix_ / "lib/libLumivane.so"));
    EXPECT_TRUE(fs::exists(prefix_ / "lib/cmake/Lumivane/LumivaneConfig.cmake"));
    EXPECT_TRUE(fs::exists(prefix_ / "lib/pkgconfig/lumivane.pc"));
    EXPECT_TRUE(fs::exists(prefix_ / "include/lumivane/Version.h"));
}

// Both libraries are named by major.minor, the ABI a program is linked against, and the
// pkg-config file states the project's version.
TEST_F(Install, LibrariesAndPkgConfigCarryTheVersion) {
    ASSERT_TRUE(installed_);
    std::string version = LUMIVANE_PROJECT_VERSION;
    std::string soversion = version.substr(0, version.rfind('.'));
    for (const char* library : {"VCL35", "Lumivane"}) {
        std::string file = (prefix_ / "lib" / ("lib" + std::string(library) + ".so")).string();
        std::string soname = Output("objdump -p '" + file + "' | awk '$1 == \"SONAME\" { print $2 }'");
        EXPECT_EQ(soname, "lib" + std::string(library) + ".so." + soversion) << file;
        EXPECT_TRUE(fs::exists(prefix_ / "lib" / soname)) << soname;
    }
    std::string env = "PKG_CONFIG_PATH='" + (prefix_ / "lib/pkgconfig").string() + "' ";
    EXPECT_EQ(Output(env + "pkg-config --modversion lumivane"), version);
    EXPECT_EQ(Shell(env + "pkg-config --exact-version=" + version + " lumivane"), 0);
}

TEST(InstallReadme, UsingTheControlHoldsAProgramBody) {
    std::string program = ReadmeSnippetProgram();
    ASSERT_FALSE(program.empty()) << "README.md has no ```cpp block under \"## Using the control\"";
    EXPECT_NE(program.find("#include <OpenGL.h>"), std::string::npos) << program;
    EXPECT_NE(program.find("new TOpenGL("), std::string::npos) << program;
}

TEST_F(Install, CMakePackageBuildsAnOutsideProgram) {
    ASSERT_TRUE(installed_);
    fs::path build = root_ / "cmake-build";
    std::string failed = BuildWithCMake(prefix_, build, snippet_);
    ASSERT_EQ(failed, "");
    EXPECT_EQ(Shell("'" + (build / "outside").string() + "' " LUMIVANE_PROJECT_VERSION), 0);
    EXPECT_EQ(Shell("'" + (build / "snippet").string() + "'"), 0) << "the README's example failed when run";
}

TEST_F(Install, PkgConfigBuildsAnOutsideProgram) {
    ASSERT_TRUE(installed_);
    for (const fs::path& source : {fs::path(LUMIVANE_SOURCE_DIR "/tests/install/outside/main.cpp"), snippet_}) {
        fs::path exe = root_ / (source.stem().string() + "-pc");
        std::string failed = BuildWithPkgConfig(prefix_ / "lib/pkgconfig", prefix_ / "lib", source, exe);
        ASSERT_EQ(failed, "");
        EXPECT_EQ(Shell("'" + exe.string() + "' " LUMIVANE_PROJECT_VERSION), 0) << exe.string();
    }
}

}  // namespace

namespace {

// An installation moved as a whole keeps finding its packages: a program linked only to VCL35,
// with LUMIVANE_PACKAGE_PATH unset, loads the Lumivane package from the moved library folder,
// and the designer's "not found" names every folder it looked in, the moved ones among them.
TEST(InstallMoved, FindsItsPackagesWhereItNowIs) {
    fs::path root = fs::temp_directory_path() / ("lumivane-moved-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::path first = root / "first", moved = root / "elsewhere/moved";
    ASSERT_EQ(Shell("cmake --install '" LUMIVANE_BINARY_DIR "' --prefix '" + first.string() + "'"), 0);
    std::string build = "c++ -std=c++20 '" LUMIVANE_SOURCE_DIR "/tests/install/relocated/load_package.cpp' -o '" +
                        (first / "bin/load_package").string() + "' -I'" + (first / "include/lumivane").string() +
                        "' -L'" + (first / "lib").string() + "' -lVCL35 -Wl,-rpath,'$ORIGIN/../lib'";
    ASSERT_EQ(Shell(build), 0) << build;
    fs::create_directories(moved.parent_path());
    fs::rename(first, moved);

    std::string run = "env -u LUMIVANE_PACKAGE_PATH LUMIVANE_BACKEND=headless ";
    std::string loaded = Output(run + "'" + (moved / "bin/load_package").string() + "'");
    EXPECT_EQ(loaded, fs::canonical(moved / "lib").string() + "/libLumivane.so");

    std::string message = Output(run + "'" + (moved / "bin/lumivane-designer").string() + "' info NoSuchPackage 2>&1");
    EXPECT_NE(message.find("libNoSuchPackage.so was not found in"), std::string::npos) << message;
    for (const fs::path& folder : {moved / "bin", moved / "lib"})
        EXPECT_NE(message.find(fs::canonical(folder).string()), std::string::npos) << folder << " in: " << message;
    EXPECT_EQ(message.find(first.string()), std::string::npos) << message;
    fs::remove_all(root);
}

}  // namespace
