// lumivane-designer info PACKAGE
#include <cstdio>
#include <iostream>

#include "commands.hpp"
#include "designer_error.hpp"
#include "package_contents.hpp"

namespace designer {
namespace {

// The marks are gathered first, so the brackets and commas can follow from their number: a weak
// unit that registers components gives "Name (weak, registers components)", and a unit without
// marks is just its name.
std::string UnitLabel(const vcl::TPackageUnitInfo& unit) {
    std::string label = unit.Name;
    std::vector<std::string> marks;
    if (unit.Flags & vcl::ufWeakUnit) marks.push_back("weak");
    if (unit.Flags & vcl::ufPackageUnit) marks.push_back("package unit");
    if (unit.Flags & vcl::ufImplicitUnit) marks.push_back("implicit");
    if (unit.HasRegister) marks.push_back("registers components");
    for (std::size_t i = 0; i < marks.size(); ++i) label += (i == 0 ? " (" : ", ") + marks[i];
    if (!marks.empty()) label += ")";
    return label;
}

}  // namespace

const CommandSyntax kInfoSyntax{
    "info", "PACKAGE", "show the package's record and resources, without running any of its units",
    {}, 1, 1,
    "PACKAGE is a package name, found as LoadPackage finds it (LUMIVANE_PACKAGE_PATH, ...), or the\n"
    "path of a package module.\n"};

// Prints from the record that ReadPackageContents returns. An empty Requires, Description, options
// value or resource list prints a placeholder, so its heading is not left bare; Contains has no
// such text and prints only its heading.
int RunInfo(const ParsedCommand& Args) {
    PackageContents c = ReadPackageContents(Args.operands[0]);
    const vcl::TPackageInfo& info = c.info;

    std::cout << "Package:     " << info.Name << "\n";
    std::cout << "File:        " << info.FileName << "\n";
    std::cout << "Kind:        " << DescribePackageKind(info.Flags) << "\n";
    std::cout << "Requires:    ";
    if (info.Requires.empty()) std::cout << "(nothing)";
    // The separator goes before each name but the first, so nothing trails the last one.
    for (std::size_t i = 0; i < info.Requires.size(); ++i) std::cout << (i ? ", " : "") << info.Requires[i];
    std::cout << "\n";
    std::cout << "Contains:\n";
    for (const vcl::TPackageUnitInfo& unit : info.Contains) std::cout << "  " << UnitLabel(unit) << "\n";
    std::cout << "Description: " << (info.Description.empty() ? "(none)" : info.Description) << "\n";
    // The text stays "(none)" unless the package has an options value. The longest result, "0x"
    // with eight digits and the terminating null, takes 11 of the 16 bytes; a value of 10 prints
    // as 0x0000000A.
    char options[16] = "(none)";
    if (c.options) std::snprintf(options, sizeof options, "0x%08X", *c.options);
    std::cout << "Options:     " << options << "\n";
    std::cout << "Resources:\n";
    if (c.resources.empty()) std::cout << "  (none)\n";
    for (const ResourceSummary& r : c.resources)
        std::cout << "  " << r.name << "  " << r.type << "  " << r.size << " bytes\n";
    return 0;
}

}  // namespace designer
