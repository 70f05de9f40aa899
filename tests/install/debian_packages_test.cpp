// The Debian packages that `cpack -G DEB` makes from the build: unpacked into a scratch root with
// dpkg -x, as an installation would lay them out, they hold what each is for, name their
// dependencies, and alone build and run the README's example and the designer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "install/install_support.hpp"

namespace fs = std::filesystem;
using namespace install_support;

namespace {

const std::string kVersion = LUMIVANE_PROJECT_VERSION;
const std::string kSoVersion = kVersion.substr(0, kVersion.rfind('.'));

// The files (not folders) a package holds, as paths below its root ("usr/lib/...").
std::set<std::string> PackageFiles(const fs::path& Deb) {
    std::istringstream listing(Output("dpkg-deb --fsys-tarfile '" + Deb.string() + "' | tar -t"));
    std::set<std::string> files;
    for (std::string line; std::getline(listing, line);)
        if (!line.empty() && line.back() != '/') files.insert(line.rfind("./", 0) == 0 ? line.substr(2) : line);
    return files;
}

class DebianPackages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("lumivane-deb-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "debs");
        sysroot_ = root_ / "sysroot";
        const std::string arch = Output("dpkg --print-architecture");
        runtime_ = root_ / "debs" / ("lumivane_" + kVersion + "_" + arch + ".deb");
        dev_ = root_ / "debs" / ("lumivane-dev_" + kVersion + "_" + arch + ".deb");
        made_ = Shell("cpack --config '" LUMIVANE_BINARY_DIR "/CPackConfig.cmake' -G DEB -B '" +
                      (root_ / "debs").string() + "'") == 0 &&
                fs::exists(runtime_) && fs::exists(dev_) &&
                Shell("dpkg -x '" + runtime_.string() + "' '" + sysroot_.string() + "'") == 0 &&
                Shell("dpkg -x '" + dev_.string() + "' '" + sysroot_.string() + "'") == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    static std::string Field(const fs::path& Deb, const std::string& Name) {
        return Output("dpkg-deb -f '" + Deb.string() + "' " + Name);
    }

    static fs::path root_, sysroot_, runtime_, dev_;
    static bool made_;
};
fs::path DebianPackages::root_, DebianPackages::sysroot_, DebianPackages::runtime_, DebianPackages::dev_;
bool DebianPackages::made_ = false;

// The runtime package holds what a program runs with, the -dev package what one is built with,
// and no file is in both (dpkg would refuse to install the second).
TEST_F(DebianPackages, SplitIntoRuntimeAndDevelopment) {
    ASSERT_TRUE(made_);
    std::set<std::string> runtime = PackageFiles(runtime_), dev = PackageFiles(dev_);
    for (std::string file : {"usr/lib/libVCL35.so." + kSoVersion, "usr/lib/libLumivane.so." + kSoVersion,
                             // LoadPackage("Lumivane") opens the package by its link name.
                             std::string("usr/lib/libLumivane.so"), std::string("usr/bin/lumivane-designer"),
                             std::string("usr/share/man/man1/lumivane-designer.1.gz"),
                             std::string("usr/share/doc/lumivane/copyright")})
        EXPECT_TRUE(runtime.count(file)) << file << " is not in the runtime package";
    for (const char* file : {"usr/include/lumivane/OpenGL.h", "usr/include/lumivane/vcl/Forms.hpp", "usr/include/lumivane/Version.h",
                             "usr/lib/libVCL35.so", "usr/lib/cmake/Lumivane/LumivaneConfig.cmake",
                             "usr/lib/cmake/Lumivane/LumivaneConfigVersion.cmake", "usr/lib/pkgconfig/lumivane.pc",
                             "usr/share/doc/lumivane-dev/copyright"})
        EXPECT_TRUE(dev.count(file)) << file << " is not in the -dev package";
    for (const std::string& file : runtime) EXPECT_FALSE(dev.count(file)) << file << " is in both packages";
    for (const std::string& file : runtime) EXPECT_EQ(file.find("include/"), std::string::npos) << file;
}

// Dependencies: the runtime package's come from its ELF files (dpkg-shlibdeps) plus the Mesa
// drivers loaded at run time; the -dev package needs exactly this runtime and OpenGL's -dev.
TEST_F(DebianPackages, NameTheirDependencies) {
    ASSERT_TRUE(made_);
    EXPECT_EQ(Field(runtime_, "Package"), "lumivane");
    EXPECT_EQ(Field(dev_, "Package"), "lumivane-dev");
    EXPECT_EQ(Field(runtime_, "Version"), kVersion);
    std::string runtimeDepends = Field(runtime_, "Depends");
    for (const char* package : {"libc6", "libstdc++6", "libcairo2", "libcups2", "libegl1", "libopengl0",
                                "libpangocairo-1.0-0", "libx11-6", "libegl-mesa0", "libgl1-mesa-dri"})
        EXPECT_NE(runtimeDepends.find(package), std::string::npos) << package << " not in: " << runtimeDepends;
    std::string devDepends = Field(dev_, "Depends");
    EXPECT_NE(devDepends.find("lumivane (= " + kVersion + ")"), std::string::npos) << devDepends;
    EXPECT_NE(devDepends.find("libopengl-dev"), std::string::npos) << devDepends;
}

// The README's example, as the README shows it, and the outside program build from the unpacked
// packages alone, with the CMake package and with pkg-config, on the compiler's default standard.
TEST_F(DebianPackages, BuildTheReadmeExample) {
    ASSERT_TRUE(made_);
    fs::path snippet = root_ / "readme_snippet.cpp";
    std::string program = ReadmeSnippetProgram();
    ASSERT_FALSE(program.empty());
    std::ofstream(snippet) << program;

    fs::path build = root_ / "cmake-build";
    ASSERT_EQ(BuildWithCMake(sysroot_ / "usr", build, snippet), "");
    EXPECT_EQ(Shell("'" + (build / "outside").string() + "' " LUMIVANE_PROJECT_VERSION), 0);
    EXPECT_EQ(Shell("'" + (build / "snippet").string() + "'"), 0) << "the README's example failed when run";

    fs::path exe = root_ / "snippet-pc";
    ASSERT_EQ(BuildWithPkgConfig(sysroot_ / "usr/lib/pkgconfig", sysroot_ / "usr/lib", snippet, exe), "");
    EXPECT_EQ(Shell("'" + exe.string() + "'"), 0) << "the README's example failed when run";
}

// The unpacked designer finds its libraries and the component's package where the packages put
// them, and its manual page renders without warnings and describes every command it lists.
TEST_F(DebianPackages, DesignerRunsAndHasItsManualPage) {
    ASSERT_TRUE(made_);
    std::string designer = "env -u LUMIVANE_PACKAGE_PATH '" + (sysroot_ / "usr/bin/lumivane-designer").string() + "' ";
    std::string palette = Output(designer + "palette 2>&1");
    EXPECT_NE(palette.find("TOpenGL"), std::string::npos) << palette;

    std::string page = (sysroot_ / "usr/share/man/man1/lumivane-designer.1.gz").string();
    std::string warnings = Output("MANWIDTH=80 man --warnings -l '" + page + "' 2>&1 >/dev/null");
    EXPECT_EQ(warnings, "");
    std::string text = Output("MANWIDTH=80 man -l '" + page + "' 2>/dev/null");
    EXPECT_NE(text.find("Lumivane " + kVersion), std::string::npos) << "the page does not carry the version";
    // The commands are the help's indented lines' first words.
    std::istringstream help(Output(designer + "--help"));
    int commands = 0;
    for (std::string line; std::getline(help, line);) {
        if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || !std::islower(static_cast<unsigned char>(line[2])))
            continue;
        std::string command = line.substr(2, line.find(' ', 2) - 2);
        ++commands;
        EXPECT_NE(text.find("lumivane-designer " + command), std::string::npos) << command << " is not in the page";
    }
    EXPECT_GT(commands, 0) << "no commands found in lumivane-designer --help";
}

}  // namespace
