// Finding a package module, mapping it and reading its record and resources: everything the
// loader needs before it runs any of the package's code.
#pragma once

#include <optional>
#include <string>

#include "packages/module_image.hpp"
#include "packages/package_record.hpp"
#include "packages/resource_table.hpp"

namespace vcl::packages {

struct OpenedPackage {
    ModuleHandle Module;
    std::string FileName;
    PackageRecord Record;
    ResourceTable Resources;
};

// Raises EPackageError "Package 'Label' (File): Reason" (without the file when it is empty).
[[noreturn]] void ThrowPackageError(const std::string& Label, const std::string& File, const std::string& Reason);
std::string PackageErrorMessage(const std::string& Label, const std::string& File, const std::string& Reason);

// The package Request (a bare name or a path): a module already mapped that holds it, else the
// file the search finds, mapped with every function resolved at once (Now) or lazily. Raises
// EPackageError when it is not found, cannot be mapped, holds no or a malformed record, holds
// another package than the bare name asks for, or has a malformed resource directory.
OpenedPackage OpenPackage(const std::string& Request, bool Now);

// A module already mapped into the process whose record names the package Name.
std::optional<OpenedPackage> OpenMappedPackage(const std::string& Name);

// Reads the record and resources of the mapped Module; Label names it in errors.
OpenedPackage ReadPackageModule(ModuleHandle Module, const std::string& File, const std::string& Label);

}  // namespace vcl::packages
