// The package information record of VCL35 itself. VCL35 requires no package; its units set
// themselves up on first use, so none has an initialisation or finalisation procedure. Sysinit is
// marked implicit (every module has its own), and the package unit is the one named VCL35.
#include "vcl/SysUtils.hpp"

namespace vcl::packages {
namespace {

constexpr TPackageUnitDefinition kVcl35Units[] = {
    {"Sysinit", ufImplicitUnit},
    {"System"},
    {"Windows"},
    {"Messages"},
    {"SysUtils"},
    {"Float"},
    {"TypInfo"},
    {"Classes"},
    {"Resources"},
    {"Graphics"},
    {"Controls"},
    {"Menus"},
    {"ExtCtrls"},
    {"Forms"},
    {"Printers"},
    {"VCL35", ufPackageUnit},
};

constexpr TPackageDefinition kVcl35Package{"VCL35", pfPackageModule | pfNeverBuild, kVcl35Units};

}  // namespace
}  // namespace vcl::packages

VCL_PACKAGE_INFO(vcl::packages::kVcl35Package);
