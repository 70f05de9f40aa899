// Packages the program was linked with: this test program links the Lumivane package, so its
// module is mapped from the start, but its units run only once InitializeLinkedPackages runs.
#include <gtest/gtest.h>

#include <vcl/Classes.hpp>
#include <vcl/SysUtils.hpp>

#include "OpenGL.h"
#include "package_fixture.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace package_tests {
namespace {

using namespace vcl;

class LinkedPackageTest : public PackageTest {};

TEST_F(LinkedPackageTest, InitialisesOnceAndFinalisesOnRequest) {
    // Referencing the class keeps the link to the package.
    ASSERT_NE(Opengl::TOpenGL::StaticClass(), nullptr);
    EXPECT_EQ(GetClass("TOpenGL"), nullptr);

    InitializeLinkedPackages();
    HMODULE lumivane = FindPackage("Lumivane");
    ASSERT_NE(lumivane, nullptr);
    ASSERT_NE(FindPackage("VCL35"), nullptr);
    EXPECT_EQ(GetClass("TOpenGL"), Opengl::TOpenGL::StaticClass());
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), "+VCL35.Sysinit") << "requirements first";
    EXPECT_EQ(reports.back(), "+Lumivane.Opengl");
    EXPECT_TRUE(GetPalettePages().empty()) << "applications do not register on the palette";

    std::size_t seen = reports.size();
    InitializeLinkedPackages();
    EXPECT_EQ(LoadPackage("Lumivane"), lumivane) << "the linked module is the package";
    UnloadPackage(lumivane);
    EXPECT_EQ(reports.size(), seen) << "nothing initialised or finalised again";
    EXPECT_EQ(FindPackage("Lumivane"), lumivane);

    FinalizeLinkedPackages();
    ASSERT_GT(reports.size(), seen);
    EXPECT_EQ(reports[seen], "-Lumivane.Opengl");
    EXPECT_EQ(reports.back(), "-VCL35.Sysinit");
    EXPECT_EQ(FindPackage("Lumivane"), nullptr);
    EXPECT_EQ(GetClass("TOpenGL"), nullptr);
}

}  // namespace
}  // namespace package_tests
