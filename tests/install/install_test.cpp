// Installing: the installed tree alone builds and runs outside programs, through the CMake
// package and through pkg-config, on the compiler's default standard: the package itself must
// ask for C++20. One of the programs is the README's "Using the control" example exactly as the
// README shows it, taken from README.md each run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

int Shell(const std::string& cmd) { return std::system((cmd + " >" + "/dev/null 2>&1").c_str()); }

// What a command writes on stdout, without the last newline.
std::string Output(const std::string& cmd) {
    std::string text;
    if (FILE* pipe = popen(cmd.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        pclose(pipe);
    }
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The first ```cpp block after the README's "## Using the control" heading, made a program: its
// #include lines stay at file scope, every other line becomes the body of main. Empty when the
// README has no such block.
std::string ReadmeSnippetProgram() {
    std::ifstream readme(LUMIVANE_SOURCE_DIR "/README.md");
    std::string line, includes, body;
    bool inSection = false, inBlock = false;
    while (std::getline(readme, line)) {
        if (!inSection) {
            inSection = line == "## Using the control";
        } else if (!inBlock) {
            if (line.rfind("## ", 0) == 0) return "";
            inBlock = line == "```cpp";
        } else if (line == "```") {
            return includes + "\nint main() {\n" + body + "    return 0;\n}\n";
        } else {
            (line.rfind("#include", 0) == 0 ? includes : body) += line + "\n";
        }
    }
    return "";
}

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
    std::string configure = "cmake -S '" LUMIVANE_SOURCE_DIR "/tests/install/outside' -B '" + build.string() +
                            "' -DCMAKE_PREFIX_PATH='" + prefix_.string() + "' -DREADME_SNIPPET='" +
                            snippet_.string() + "' -DEXPECTED_VERSION=" LUMIVANE_PROJECT_VERSION;
    ASSERT_EQ(Shell(configure), 0) << configure;
    ASSERT_EQ(Shell("cmake --build '" + build.string() + "'"), 0) << "cmake --build '" << build.string() << "'";
    EXPECT_EQ(Shell("'" + (build / "outside").string() + "' " LUMIVANE_PROJECT_VERSION), 0);
    EXPECT_EQ(Shell("'" + (build / "snippet").string() + "'"), 0) << "the README's example failed when run";
}

TEST_F(Install, PkgConfigBuildsAnOutsideProgram) {
    ASSERT_TRUE(installed_);
    std::string env = "PKG_CONFIG_PATH='" + (prefix_ / "lib/pkgconfig").string() + "' ";
    // No -std: the flags pkg-config gives must be enough on the compiler's default standard.
    for (const fs::path& source : {fs::path(LUMIVANE_SOURCE_DIR "/tests/install/outside/main.cpp"), snippet_}) {
        fs::path exe = root_ / (source.stem().string() + "-pc");
        std::string cmd = env + "c++ '" + source.string() + "' -o '" + exe.string() + "' $(" + env +
                          "pkg-config --cflags --libs lumivane) -Wl,-rpath,'" + (prefix_ / "lib").string() + "'";
        ASSERT_EQ(Shell(cmd), 0) << cmd;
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
