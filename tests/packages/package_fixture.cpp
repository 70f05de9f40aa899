// Test modules and the package test fixture.
#include "package_fixture.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <vcl/Classes.hpp>

#include "packages/package_unit_observer.hpp"

namespace package_tests {
namespace {

// The modules that modules/CMakeLists.txt builds, lib<Name>.so each.
constexpr const char* kModules[] = {
    "Parent",   "Child",    "Throwing", "NeedsMissing", "NeedsBroken", "CycleA",      "CycleB",       "Duplicate",
    "WrongName", "Short",   "NoRecord", "BadMagic",     "BadVersion",  "UnitsBeyond", "Unterminated",
};

// The folder the build put the modules in (tests/packages/modules/CMakeLists.txt).
std::string& Folder() {
    static std::string folder = LUMIVANE_TEST_MODULE_DIR;
    return folder;
}

// Empty until PrepareModules has made the folder; SetUpTestSuite takes emptiness to mean that
// preparation is still to be done.
std::string& Scratch() {
    static std::string folder;
    return folder;
}

// Becomes true only at the end of PrepareModules. A failed ASSERT there returns early and leaves
// it false, which makes SetUp fail for each test.
bool& Built() {
    static bool built = false;
    return built;
}

void RemoveScratch() {
    if (!Scratch().empty()) std::filesystem::remove_all(Scratch());
}

// Makes this program's scratch folder and checks that the build made every module.
void PrepareModules() {
    // A writable array, because mkdtemp replaces the XXXXXX in place.
    char scratch[] = "/tmp/lumivane-package-test-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    Scratch() = scratch;
    // Registered after Scratch() has constructed its static string, so at exit the handler runs
    // before that string is destroyed.
    std::atexit(RemoveScratch);
    for (const char* name : kModules)
        ASSERT_EQ(access(TestModulePath(name).c_str(), R_OK), 0) << TestModulePath(name) << " was not built";
    Built() = true;
}

}  // namespace

const std::string& TestModuleFolder() { return Folder(); }

const std::string& ScratchFolder() { return Scratch(); }

std::string TestModulePath(const std::string& Name) { return Folder() + "/lib" + Name + ".so"; }

bool IsMapped(const std::string& File) {
    // RTLD_NOLOAD loads nothing and yields a handle only if the module is already resident. That
    // handle adds a reference, which dlclose must give back or the probe itself would keep the
    // module mapped.
    void* dl = dlopen(File.c_str(), RTLD_NOLOAD | RTLD_LAZY);
    if (dl) dlclose(dl);
    return dl != nullptr;
}

// A file that cannot be opened reads as an empty string, so UnitLog returns "" when no unit has
// logged.
std::string ReadFile(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void PackageTest::SetUpTestSuite() {
    // Runs once per program, however many suites derive from this fixture.
    if (Scratch().empty()) PrepareModules();
}

void PackageTest::SetUp() {
    ASSERT_TRUE(Built()) << "the test modules did not build";
    std::string path = std::string(LUMIVANE_BINARY_DIR "/package:") + Folder();
    setenv("LUMIVANE_PACKAGE_PATH", path.c_str(), 1);
    logPath_ = Scratch() + "/units.log";
    // The modules append to the log, so lines left from before would mix with this test's.
    std::remove(logPath_.c_str());
    setenv("LUMIVANE_TEST_MODULE_LOG", logPath_.c_str(), 1);
    // The observer captures this fixture, so TearDown has to remove it before the object is
    // destroyed.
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
