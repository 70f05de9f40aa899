// Packages that cannot be loaded: each failure raises EPackageError naming the package and the
// reason, runs no unit of the failing package (or undoes those that ran), and leaves nothing of
// that call loaded.
#include <gtest/gtest.h>

#include <vcl/SysUtils.hpp>

#include "package_fixture.hpp"

namespace package_tests {
namespace {

using namespace vcl;

class PackageErrorTest : public PackageTest {};

// The cases share one fixture instance, so whatever an earlier case left behind would show up in
// the later ones. That is why the log is cleared for each case, and the loaded list and mappings
// are checked after each.
TEST_F(PackageErrorTest, FailedLoadsNameTheModuleAndReasonAndLeaveNothingLoaded) {
    struct Case {
        std::string request;
        std::vector<std::string> message;  // every piece must appear
        // Compared whole, so both the order of the lines and the absence of further ones count.
        std::string unitLog;               // what the test modules' units logged
    };
    // In NeedsBroken, Parent loads first and runs its two units, then BadMagic fails, so Parent is
    // finalised again in reverse order. In Throwing, First and Second run before Bad throws. The
    // log then holds no "-Bad", although that unit has a finalisation that would write it, and no
    // "+Never".
    const std::vector<Case> cases = {
        {"NoSuchPackage", {"Package 'NoSuchPackage'", "libNoSuchPackage.so was not found in", TestModuleFolder()}, ""},
        {TestModuleFolder() + "/libAbsent.so", {"libAbsent.so'", "does not exist"}, ""},
        {"NeedsMissing",
         {"Package 'NeedsMissing'", "required package 'NoSuchPackage' cannot be loaded", "was not found"}, ""},
        {"NeedsBroken", {"Package 'NeedsBroken'", "required package 'BadMagic' cannot be loaded", "bad magic"},
         "+ParentA\n+Parent\n-Parent\n-ParentA\n"},
        {"BadMagic", {"Package 'BadMagic'", "libBadMagic.so", "malformed package information: bad magic"}, ""},
        {"BadVersion", {"Package 'BadVersion'", "unsupported version 99"}, ""},
        {"UnitsBeyond", {"Package 'UnitsBeyond'", "the list of 1000 units runs beyond the record"}, ""},
        {"Unterminated", {"Package 'Unterminated'", "unit 0 is not terminated"}, ""},
        {"Short", {"Package 'Short'", "shorter than its 48-byte header"}, ""},
        {"NoRecord", {"Package 'NoRecord'", "exports no package information (lumivane_package_info)"}, ""},
        {"WrongName", {"Package 'WrongName'", "holds the package 'Other'"}, ""},
        {"CycleA", {"Package 'CycleA'", "required package 'CycleB' cannot be loaded", "requires it in turn"}, ""},
        {"Throwing",
         {"Package 'Throwing'", "the initialization of unit 'Bad' failed: unit refused to start"},
         "+ParentA\n+Parent\n+First\n+Second\n-Second\n-First\n-Parent\n-ParentA\n"},
    };
    for (const Case& c : cases) {
        ClearUnitLog();
        try {
            LoadPackage(c.request);
            ADD_FAILURE() << c.request << " loaded";
        } catch (const EPackageError& e) {
            // Pieces are looked up separately because a failed requirement yields a nested
            // message: the outer package, the requirement it needed and the inner reason.
            for (const std::string& piece : c.message)
                EXPECT_NE(e.Message().find(piece), std::string::npos) << c.request << ": \"" << e.Message() << "\"";
        }
        EXPECT_EQ(UnitLog(), c.unitLog) << c.request;
        EXPECT_EQ(GetLoadedPackages(), loadedBefore) << c.request;
        // The whole list is probed after each case, since a failing load may have mapped
        // requirements too, such as Parent for NeedsBroken.
        for (const char* module : {"Parent", "NeedsMissing", "NeedsBroken", "BadMagic", "CycleA", "CycleB",
                                   "Throwing", "WrongName", "Unterminated"})
            EXPECT_FALSE(IsMapped(TestModulePath(module))) << module << " after " << c.request;
    }
}

TEST_F(PackageErrorTest, UnitAlreadyHeldByAnotherPackageIsRefused) {
    // Lumivane has to be loaded first: its Opengl unit is what the non-weak Opengl unit in
    // Duplicate collides with.
    HMODULE lumivane = LoadPackage("Lumivane");
    try {
        LoadPackage("Duplicate");
        ADD_FAILURE() << "Duplicate loaded";
    } catch (const EPackageError& e) {
        EXPECT_NE(e.Message().find("Package 'Duplicate'"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("the unit 'Opengl', which the loaded package 'Lumivane' contains too"),
                  std::string::npos)
            << e.Message();
    }
    // Duplicate's Opengl would log "+Opengl" on initialisation, so an empty log shows the clash
    // was found before any of its units ran.
    EXPECT_EQ(UnitLog(), "");
    EXPECT_FALSE(IsMapped(TestModulePath("Duplicate")));
    UnloadPackage(lumivane);

    // Weak units do not clash: Child holds ChildB weakly, and nothing else holds its units.
    HMODULE child = LoadPackage("Child");
    // Child requires Parent, so this one call must release both; otherwise TearDown finds the
    // loaded list changed.
    UnloadPackage(child);
}

TEST_F(PackageErrorTest, ReadingInfoOfABrokenPackageRaisesToo) {
    EXPECT_THROW(ReadPackageInfo("BadVersion"), EPackageError);
    EXPECT_THROW(ReadPackageInfo("NoSuchPackage"), EPackageError);
    EXPECT_THROW(LoadPackage(""), EPackageError);
    // Reading the record of a package whose requirement is missing works: nothing is loaded.
    TPackageInfo info = ReadPackageInfo("NeedsMissing");
    EXPECT_EQ(info.Requires, (std::vector<AnsiString>{"NoSuchPackage"}));
    EXPECT_EQ(UnitLog(), "");
    // The record was read, yet the module must not stay mapped afterwards.
    EXPECT_FALSE(IsMapped(TestModulePath("NeedsMissing")));
}

}  // namespace
}  // namespace package_tests
