// Loading and unloading packages: the Lumivane package with its requirement VCL35, the order in
// which units initialise and finalise, the designer's registration, requirements between
// packages and reference counting.
#include <gtest/gtest.h>

#include <algorithm>

#include <vcl/Classes.hpp>
#include <vcl/Resources.hpp>
#include <vcl/SysUtils.hpp>

#include "OpenGL.h"
#include "package_fixture.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace package_tests {
namespace {

using namespace vcl;

// The list is in initialisation order, and the tests compare it element by element, so a unit
// added to the package or moved within it must change here too. Finalisation is expected in
// exactly the reverse order.
const std::vector<std::string> kLumivaneUnits = {"Sysinit", "Windows", "Messages", "Commctrl",
                                                 "Imm",     "Winspool", "Lumivane", "Opengl"};

// Builds the reports expected from one package, written as sign, package, dot and unit. With '+'
// the units keep their order. With '-' the list is reversed, so for Lumivane it begins with
// "-Lumivane.Opengl" and ends with "-Lumivane.Sysinit".
std::vector<std::string> Reports(const std::string& package, char sign, const std::vector<std::string>& units) {
    std::vector<std::string> r;
    for (const std::string& u : units) r.push_back(sign + package + "." + u);
    if (sign == '-') std::reverse(r.begin(), r.end());
    return r;
}

// Keeps the reports of one package in the order they came. The comparison starts at index 1 to
// step over the sign and includes the dot, so a package whose name merely begins the same does not
// match. For "VCL35" it compares the six characters "VCL35." in "+VCL35.Sysinit". A report must
// hold at least its sign, because compare throws when the start lies past the end.
std::vector<std::string> OfPackage(const std::vector<std::string>& reports, const std::string& package) {
    std::vector<std::string> r;
    for (const std::string& s : reports)
        if (s.compare(1, package.size() + 1, package + ".") == 0) r.push_back(s);
    return r;
}

class PackageLoadingTest : public PackageTest {};

TEST_F(PackageLoadingTest, LumivaneInitialisesInOrderAfterVcl35AndFinalisesInReverse) {
    HMODULE h = LoadPackage("Lumivane");
    ASSERT_NE(h, nullptr);
    HMODULE vcl35 = FindPackage("VCL35");
    ASSERT_NE(vcl35, nullptr) << "the requirement is loaded first";
    std::vector<HMODULE> loaded = GetLoadedPackages();
    // Both iterators point into the same vector, so comparing them compares positions: VCL35 must
    // stand before Lumivane in the list.
    EXPECT_LT(std::find(loaded.begin(), loaded.end(), vcl35), std::find(loaded.begin(), loaded.end(), h));

    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), "+VCL35.Sysinit");
    EXPECT_EQ(OfPackage(reports, "Lumivane"), Reports("Lumivane", '+', kLumivaneUnits));
    EXPECT_EQ(reports.back(), "+Lumivane.Opengl");

    // The component unit registered the class for form files, but did not touch the palette.
    EXPECT_EQ(GetClass("TOpenGL"), Opengl::TOpenGL::StaticClass());
    EXPECT_TRUE(GetPalettePages().empty());

    // Dropping the reports made while loading leaves only the finalisation reports for the checks
    // below.
    reports.clear();
    UnloadPackage(h);
    std::vector<std::string> expected = Reports("Lumivane", '-', kLumivaneUnits);
    // The size has to be established first, since the next check forms begin() + expected.size(),
    // which must not pass the end.
    ASSERT_GE(reports.size(), expected.size());
    // Lumivane's eight reports must come first and without a gap, before whatever VCL35 reports.
    EXPECT_EQ(std::vector<std::string>(reports.begin(), reports.begin() + expected.size()), expected);
    EXPECT_EQ(reports.back(), "-VCL35.Sysinit") << "VCL35 is released after the package that required it";
    EXPECT_EQ(GetClass("TOpenGL"), nullptr);
    EXPECT_EQ(FindPackage("Lumivane"), nullptr);
    EXPECT_EQ(FindPackage("VCL35"), nullptr);
}

TEST_F(PackageLoadingTest, RegisterPutsExactlyTOpenGLOnOmbrix) {
    HMODULE h = LoadPackage("Lumivane");
    RegisterPackage(h);
    std::vector<TPalettePage> pages = GetPalettePages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].Name, "Ombrix");
    // Comparing the whole vector refuses a second class on the page as well as a missing one.
    EXPECT_EQ(pages[0].Classes, (std::vector<TComponentClass>{Opengl::TOpenGL::StaticClass()}));
    ClearPalette();
    UnloadPackage(h);
    EXPECT_EQ(GetClass("TOpenGL"), nullptr) << "finalisation unregisters the class";
}

TEST_F(PackageLoadingTest, RequiredPackageLoadsFirstAndGoesLast) {
    HMODULE child = LoadPackage("Child");
    HMODULE parent = FindPackage("Parent");
    ASSERT_NE(parent, nullptr);
    // The log lists the units of both packages, those of the required one first. It keeps growing
    // through the test, so the later checks repeat this text or look only at its end.
    EXPECT_EQ(UnitLog(), "+ParentA\n+Parent\n+ChildA\n+ChildB\n+Child\n");
    EXPECT_THROW(UnloadPackage(parent), EPackageError) << "only required, never loaded by the caller";

    // A package loaded by the caller as well outlives the package that required it.
    EXPECT_EQ(LoadPackage("Parent"), parent);
    // Child gives up its hold on Parent here, but the caller's own load still counts, so only
    // Child's units finalise, in reverse order.
    UnloadPackage(child);
    EXPECT_EQ(UnitLog(), "+ParentA\n+Parent\n+ChildA\n+ChildB\n+Child\n-Child\n-ChildB\n-ChildA\n");
    EXPECT_FALSE(IsMapped(TestModulePath("Child")));
    EXPECT_TRUE(IsMapped(TestModulePath("Parent")));
    UnloadPackage(parent);
    EXPECT_TRUE(UnitLog().ends_with("-Parent\n-ParentA\n"));
    EXPECT_FALSE(IsMapped(TestModulePath("Parent")));
}

TEST_F(PackageLoadingTest, LoadingAgainCountsReferences) {
    HMODULE first = LoadPackage("Parent");
    EXPECT_EQ(LoadPackage("parent"), first) << "names compare without regard to case";
    EXPECT_EQ(LoadPackage(TestModulePath("Parent")), first) << "the same module by its path";
    // Three loads, by name, by name in another case and by path, gave one handle and three
    // references. These two unloads bring the count from three to one, so the log still shows no
    // finalisation, and the last unload runs it.
    UnloadPackage(first);
    UnloadPackage(first);
    EXPECT_EQ(UnitLog(), "+ParentA\n+Parent\n");
    EXPECT_EQ(FindPackage("Parent"), first);
    UnloadPackage(first);
    EXPECT_EQ(UnitLog(), "+ParentA\n+Parent\n-Parent\n-ParentA\n");
    EXPECT_FALSE(IsMapped(TestModulePath("Parent")));
}

TEST_F(PackageLoadingTest, HandleOfAnUnloadedPackageIsRefused) {
    HMODULE h = LoadPackage("Parent");
    UnloadPackage(h);
    HMODULE again = LoadPackage("Parent");
    EXPECT_NE(again, h) << "handles are not reused";
    UnloadPackage(again);
    // Three kinds of bad handle are tried: one that was valid until its package was unloaded, a
    // null one, and the address of a local variable, which no load ever returned.
    for (HMODULE bad : {h, static_cast<HMODULE>(nullptr), reinterpret_cast<HMODULE>(&h)}) {
        EXPECT_THROW(UnloadPackage(bad), EPackageError);
        EXPECT_THROW(GetPackageInfo(bad), EPackageError);
        EXPECT_THROW(RegisterPackage(bad), EPackageError);
        // The error code is reset so that the value read afterwards can only come from this
        // FindResource call.
        SetLastError(0);
        EXPECT_EQ(FindResource(bad, "TOPENGL", RT_BITMAP), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

TEST_F(PackageLoadingTest, FindPackageFileFollowsTheSearchPath) {
    EXPECT_EQ(FindPackageFile("Parent"), TestModulePath("Parent"));
    EXPECT_EQ(FindPackageFile("NoSuchPackage"), "");
    // The path has three entries: a folder that does not exist, an empty entry between the two
    // colons, and the folder with the test modules. The search must get past the first two to find
    // Child in the third.
    setenv("LUMIVANE_PACKAGE_PATH", ("/nonexistent::" + TestModuleFolder()).c_str(), 1);
    EXPECT_EQ(FindPackageFile("Child"), TestModulePath("Child"));
    unsetenv("LUMIVANE_PACKAGE_PATH");
    // With the variable gone the test folder is no longer searched, so the name that was found a
    // moment ago gives an empty string.
    EXPECT_EQ(FindPackageFile("Child"), "");
}

}  // namespace
}  // namespace package_tests
