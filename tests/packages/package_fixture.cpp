// Test modules and the package test fixture.
#include "package_fixture.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <vcl/Classes.hpp>

#include "packages/package_unit_observer.hpp"

namespace package_tests {
namespace {

// Every TEST_MODULE_xxx of modules/test_module.cpp with the file it becomes.
struct ModuleBuild {
    const char* Define;
    const char* Name;
};
constexpr ModuleBuild kModules[] = {
    {"PARENT", "Parent"},           {"CHILD", "Child"},           {"THROWING", "Throwing"},
    {"NEEDS_MISSING", "NeedsMissing"}, {"NEEDS_BROKEN", "NeedsBroken"}, {"CYCLE_A", "CycleA"},
    {"CYCLE_B", "CycleB"},          {"DUPLICATE", "Duplicate"},   {"WRONG_NAME", "WrongName"},
    {"SHORT", "Short"},             {"NO_RECORD", "NoRecord"},    {"BAD_MAGIC", "BadMagic"},
    {"BAD_VERSION", "BadVersion"},  {"UNITS_BEYOND", "UnitsBeyond"}, {"UNTERMINATED", "Unterminated"},
};

std::string& Folder() {
    static std::string folder;
    return folder;
}

std::string& Scratch() {
    static std::string folder;
    return folder;
}

bool& Built() {
    static bool built = false;
    return built;
}

void RemoveScratch() {
    if (!Scratch().empty()) std::filesystem::remove_all(Scratch());
}

// Identifies the module sources: the test module and the headers it includes.
std::string SourceStamp() {
    std::string text;
    for (const char* file : {"/tests/packages/modules/test_module.cpp", "/vcl/include/vcl/SysUtils.hpp",
                             "/vcl/include/vcl/System.hpp", "/vcl/include/vcl/Windows.hpp"})
        text += ReadFile(std::string(LUMIVANE_SOURCE_DIR) + file);
    return std::to_string(std::hash<std::string>{}(text));
}

// Compiles every module, in parallel, into the build tree, once for all test programs: the first
// to take the lock builds into a folder of its own and renames it into place, the others wait and
// use it.
void BuildModules() {
    char scratch[] = "/tmp/lumivane-package-test-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    Scratch() = scratch;
    std::atexit(RemoveScratch);

    const std::string folder = LUMIVANE_BINARY_DIR "/tests/package-test-modules-" + SourceStamp();
    int lock = open((folder + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    flock(lock, LOCK_EX);
    struct Unlock {
        int fd;
        ~Unlock() { close(fd); }
    } unlock{lock};
    if (access((folder + "/built").c_str(), F_OK) != 0) {
        std::string building = folder + ".building-" + std::to_string(getpid());
        std::filesystem::create_directories(building);
        std::string source = LUMIVANE_SOURCE_DIR "/tests/packages/modules/test_module.cpp";
        std::string script;
        for (const ModuleBuild& m : kModules)
            script += "c++ -std=c++20 -shared -fPIC -fno-gnu-unique -Wall -Wextra -Wpedantic -I" LUMIVANE_SOURCE_DIR
                      "/vcl/include -DTEST_MODULE_" + std::string(m.Define) + " -o " + building + "/lib" +
                      m.Name + ".so " + source + " || touch " + building + "/failed &\n";
        script += "wait\n";
        std::ofstream(building + "/build.sh") << script;
        int status = std::system(("sh " + building + "/build.sh 2>" + building + "/build.log").c_str());
        bool failed = status != 0 || access((building + "/failed").c_str(), F_OK) == 0;
        std::string log = ReadFile(building + "/build.log");
        if (!failed) std::ofstream(building + "/built") << "ok\n";
        if (failed || rename(building.c_str(), folder.c_str()) != 0) std::filesystem::remove_all(building);
        ASSERT_FALSE(failed) << log;
    }
    ASSERT_EQ(access((folder + "/built").c_str(), F_OK), 0);
    Folder() = folder;
    Built() = true;
}

}  // namespace

const std::string& TestModuleFolder() { return Folder(); }

const std::string& ScratchFolder() { return Scratch(); }

std::string TestModulePath(const std::string& Name) { return Folder() + "/lib" + Name + ".so"; }

bool IsMapped(const std::string& File) {
    void* dl = dlopen(File.c_str(), RTLD_NOLOAD | RTLD_LAZY);
    if (dl) dlclose(dl);
    return dl != nullptr;
}

std::string ReadFile(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void PackageTest::SetUpTestSuite() {
    if (Scratch().empty()) BuildModules();
}

void PackageTest::SetUp() {
    ASSERT_TRUE(Built()) << "the test modules did not build";
    std::string path = std::string(LUMIVANE_BINARY_DIR "/package:") + Folder();
    setenv("LUMIVANE_PACKAGE_PATH", path.c_str(), 1);
    logPath_ = Scratch() + "/units.log";
    std::remove(logPath_.c_str());
    setenv("LUMIVANE_TEST_MODULE_LOG", logPath_.c_str(), 1);
    vcl::SetPackageUnitObserver([this](const vcl::AnsiString& Package, const vcl::AnsiString& Unit,
                                       vcl::TPackageUnitPhase Phase) {
        reports.push_back((Phase == vcl::upInitialization ? "+" : "-") + Package + "." + Unit);
    });
    loadedBefore = vcl::GetLoadedPackages();
    vcl::ClearPalette();
}

void PackageTest::TearDown() {
    vcl::SetPackageUnitObserver(nullptr);
    EXPECT_EQ(vcl::GetLoadedPackages(), loadedBefore) << "a test left packages loaded";
    vcl::ClearPalette();
    std::remove(logPath_.c_str());
}

std::string PackageTest::UnitLog() const { return ReadFile(logPath_); }

void PackageTest::ClearUnitLog() const { std::remove(logPath_.c_str()); }

}  // namespace package_tests
