// Lumivane: the package unit of the package Lumivane, which delivers the component unit OpenGL
// (TOpenGL) to the designer and to applications. This file holds the package information record;
// resource_data.cpp holds the resources (glyph, description, options).
//
// The package requires VCL35 and contains, in order: Sysinit (linked into every module), the
// weak interface units Windows, Messages, Commctrl, Imm and Winspool, this package unit, and the
// component unit, recorded as Opengl. Loading the package registers TOpenGL as a class, so that
// form files can name it; putting it on the palette is the designer's business, through the
// unit's Register procedure (RegisterPackage).
#include <vcl/Classes.hpp>
#include <vcl/SysUtils.hpp>

#include "OpenGL.h"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace Lumivane {
namespace {

void InitializeOpengl() { vcl::RegisterClass(Opengl::TOpenGL::StaticClass()); }

void FinalizeOpengl() { vcl::UnRegisterClass(Opengl::TOpenGL::StaticClass()); }

constexpr const char* kRequires[] = {"VCL35"};

constexpr vcl::TPackageUnitDefinition kContains[] = {
    {"Sysinit", vcl::ufImplicitUnit},
    {"Windows", vcl::ufWeakUnit},
    {"Messages", vcl::ufWeakUnit},
    {"Commctrl", vcl::ufWeakUnit},
    {"Imm", vcl::ufWeakUnit},
    {"Winspool", vcl::ufWeakUnit},
    {"Lumivane", vcl::ufPackageUnit},
    {"Opengl", 0, &InitializeOpengl, &FinalizeOpengl, &Opengl::Register},
};

// Neither design-only nor run-only: the designer and applications both load it.
constexpr vcl::TPackageDefinition kPackage{"Lumivane", vcl::pfPackageModule | vcl::pfNeverBuild, kRequires, kContains};

}  // namespace
}  // namespace Lumivane

VCL_PACKAGE_INFO(Lumivane::kPackage);
