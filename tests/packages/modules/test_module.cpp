// Small package modules for the loader tests, built as targets of their own (one shared module
// per TEST_MODULE_xxx definition, see CMakeLists.txt here); this folder's files are not part of
// test_packages itself. They link nothing: each unit's initialisation and finalisation
// append "+Unit" or "-Unit" lines to the file that LUMIVANE_TEST_MODULE_LOG names, so the tests
// see which procedures ran, in which order, even after the module is gone.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "vcl/SysUtils.hpp"

namespace {

[[maybe_unused]] void Log(char sign, const char* unit) {
    if (const char* path = std::getenv("LUMIVANE_TEST_MODULE_LOG")) {
        if (std::FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "%c%s\n", sign, unit);
            std::fclose(f);
        }
    }
}

#define LOGGED_UNIT(Unit)                          \
    void Init##Unit() { Log('+', #Unit); }         \
    void Fini##Unit() { Log('-', #Unit); }
#define UNIT(Unit, Flags) {#Unit, Flags, &Init##Unit, &Fini##Unit}

using namespace vcl;

}  // namespace

#if defined(TEST_MODULE_PARENT)
namespace {
LOGGED_UNIT(ParentA)
LOGGED_UNIT(Parent)
constexpr TPackageUnitDefinition kUnits[] = {UNIT(ParentA, 0), UNIT(Parent, ufPackageUnit)};
constexpr TPackageDefinition kPackage{"Parent", pfPackageModule, kUnits};
}  // namespace
VCL_PACKAGE_INFO(kPackage);

#elif defined(TEST_MODULE_CHILD)
namespace {
LOGGED_UNIT(ChildA)
LOGGED_UNIT(ChildB)
LOGGED_UNIT(Child)
constexpr const char* kRequires[] = {"Parent"};
constexpr TPackageUnitDefinition kUnits[] = {UNIT(ChildA, 0), UNIT(ChildB, ufWeakUnit), UNIT(Child, ufPackageUnit)};
constexpr TPackageDefinition kPackage{"Child", pfPackageModule, kRequires, kUnits};
}  // namespace
VCL_PACKAGE_INFO(kPackage);

#elif defined(TEST_MODULE_THROWING)
namespace {
LOGGED_UNIT(First)
LOGGED_UNIT(Second)
LOGGED_UNIT(Never)
void InitBad() { throw std::runtime_error("unit refused to start"); }
void FiniBad() { Log('-', "Bad"); }
constexpr const char* kRequires[] = {"Parent"};
constexpr TPackageUnitDefinition kUnits[] = {UNIT(First, 0), UNIT(Second, 0), UNIT(Bad, 0), UNIT(Never, 0)};
constexpr TPackageDefinition kPackage{"Throwing", pfPackageModule, kRequires, kUnits};
}  // namespace
VCL_PACKAGE_INFO(kPackage);

#elif defined(TEST_MODULE_NEEDS_MISSING) || defined(TEST_MODULE_NEEDS_BROKEN) || \
    defined(TEST_MODULE_CYCLE_A) || defined(TEST_MODULE_CYCLE_B)
namespace {
LOGGED_UNIT(Needy)
#if defined(TEST_MODULE_NEEDS_MISSING)
constexpr const char* kName = "NeedsMissing";
constexpr const char* kRequires[] = {"NoSuchPackage"};
#elif defined(TEST_MODULE_NEEDS_BROKEN)
constexpr const char* kName = "NeedsBroken";
constexpr const char* kRequires[] = {"Parent", "BadMagic"};
#elif defined(TEST_MODULE_CYCLE_A)
constexpr const char* kName = "CycleA";
constexpr const char* kRequires[] = {"CycleB"};
#else
constexpr const char* kName = "CycleB";
constexpr const char* kRequires[] = {"CycleA"};
#endif
constexpr TPackageUnitDefinition kUnits[] = {UNIT(Needy, ufWeakUnit)};
constexpr TPackageDefinition kPackage{kName, pfPackageModule, kRequires, kUnits};
}  // namespace
VCL_PACKAGE_INFO(kPackage);

#elif defined(TEST_MODULE_DUPLICATE)
// Holds the component unit of the package Lumivane as a unit of its own.
namespace {
LOGGED_UNIT(Opengl)
constexpr TPackageUnitDefinition kUnits[] = {UNIT(Opengl, 0)};
constexpr TPackageDefinition kPackage{"Duplicate", pfPackageModule, kUnits};
}  // namespace
VCL_PACKAGE_INFO(kPackage);

#elif defined(TEST_MODULE_WRONG_NAME)
// The file libWrongName.so, holding the package Other.
namespace {
LOGGED_UNIT(Other)
constexpr TPackageUnitDefinition kUnits[] = {UNIT(Other, ufPackageUnit)};
constexpr TPackageDefinition kPackage{"Other", pfPackageModule, kUnits};
}  // namespace
VCL_PACKAGE_INFO(kPackage);

#elif defined(TEST_MODULE_SHORT)
extern "C" {
__attribute__((visibility("default"))) extern const char lumivane_package_info[4];
const char lumivane_package_info[4] = {'L', 'V', 'P', 'K'};
}

#elif defined(TEST_MODULE_NO_RECORD)
extern "C" {
__attribute__((visibility("default"))) int test_module_without_record = 1;
}

#else
// A well-formed record, spoilt one way.
namespace {
LOGGED_UNIT(Broken)
constexpr TPackageUnitDefinition kUnits[] = {UNIT(Broken, ufPackageUnit)};
#if defined(TEST_MODULE_BAD_MAGIC)
constexpr TPackageDefinition kPackage{"BadMagic", pfPackageModule, kUnits};
constexpr auto Spoil(auto r) { r.Header.Magic[0] = 'X'; return r; }
#elif defined(TEST_MODULE_BAD_VERSION)
constexpr TPackageDefinition kPackage{"BadVersion", pfPackageModule, kUnits};
constexpr auto Spoil(auto r) { r.Header.Version = 99; return r; }
#elif defined(TEST_MODULE_UNITS_BEYOND)
constexpr TPackageDefinition kPackage{"UnitsBeyond", pfPackageModule, kUnits};
constexpr auto Spoil(auto r) { r.Header.UnitsCount = 1000; return r; }
#elif defined(TEST_MODULE_UNTERMINATED)
constexpr TPackageDefinition kPackage{"Unterminated", pfPackageModule, kUnits};
constexpr auto Spoil(auto r) { r.Strings[r.Strings.size() - 1] = 'x'; return r; }
#else
#error "define one TEST_MODULE_xxx"
#endif
}  // namespace
extern "C" __attribute__((visibility("default"))) constinit const auto lumivane_package_info =
    Spoil(vcl::BuildPackageInfo<kPackage>());
#endif
