// The package information record of VCL35 itself. VCL35 requires no package; most of its units
// set themselves up on first use. The units that declare streamable classes register them when
// they are initialised, so that form files naming TForm, TPanel, TTimer, TPopupMenu or the
// standard controls (TLabel, TButton, TCheckBox, TEdit) load.
// Sysinit is marked implicit (every module has its own), and the package unit is the one named
// VCL35.
#include "vcl/ExtCtrls.hpp"
#include "vcl/Forms.hpp"
#include "vcl/Menus.hpp"
#include "vcl/StdCtrls.hpp"
#include "vcl/SysUtils.hpp"

namespace vcl::packages {
namespace {

void InitializeMenus() { RegisterClass(TPopupMenu::StaticClass()); }
void FinalizeMenus() { UnRegisterClass(TPopupMenu::StaticClass()); }
void InitializeExtCtrls() { RegisterClasses({TPanel::StaticClass(), TTimer::StaticClass()}); }
void FinalizeExtCtrls() {
    UnRegisterClass(TTimer::StaticClass());
    UnRegisterClass(TPanel::StaticClass());
}
void InitializeStdCtrls() {
    RegisterClasses({TLabel::StaticClass(), TButton::StaticClass(), TCheckBox::StaticClass(), TEdit::StaticClass()});
}
void FinalizeStdCtrls() {
    UnRegisterClass(TEdit::StaticClass());
    UnRegisterClass(TCheckBox::StaticClass());
    UnRegisterClass(TButton::StaticClass());
    UnRegisterClass(TLabel::StaticClass());
}
void InitializeForms() { RegisterClass(TForm::StaticClass()); }
void FinalizeForms() { UnRegisterClass(TForm::StaticClass()); }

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
    {"Menus", 0, InitializeMenus, FinalizeMenus},
    {"StdCtrls", 0, InitializeStdCtrls, FinalizeStdCtrls},
    {"ExtCtrls", 0, InitializeExtCtrls, FinalizeExtCtrls},
    {"Forms", 0, InitializeForms, FinalizeForms},
    {"Printers"},
    {"VCL35", ufPackageUnit},
};

constexpr TPackageDefinition kVcl35Package{"VCL35", pfPackageModule | pfNeverBuild, kVcl35Units};

}  // namespace
}  // namespace vcl::packages

VCL_PACKAGE_INFO(vcl::packages::kVcl35Package);
