// The table of loaded packages. Each entry holds the mapped module, its checked record and
// resources, the packages it required, and two counts: references taken through LoadPackage (and
// InitializeLinkedPackages), and packages that require it. The entry lives while either count is
// above zero; its units are initialised for exactly that long.
//
// HMODULE values are the mark 0x4C50 in the top 16 bits over a serial number that is never
// reused, so a handle of an unloaded package stays invalid for good, and a handle is never a
// usable address.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "packages/module_image.hpp"
#include "packages/package_record.hpp"
#include "packages/resource_table.hpp"
#include "vcl/Windows.hpp"

namespace vcl::packages {

struct LoadedPackage {
    HMODULE Handle = nullptr;
    std::uint64_t Serial = 0;
    std::string FileName;
    ModuleHandle Module;
    const void* Identity = nullptr;
    PackageRecord Record;
    ResourceTable Resources;
    std::vector<LoadedPackage*> Required;
    int References = 0;  // LoadPackage and linked holds
    int Dependents = 0;  // loaded packages that require this one
};

// Every package call holds this lock; it is recursive because units' initialisation may load
// packages in turn.
std::recursive_mutex& PackageLock();

// Case-insensitive comparison of package and unit names.
bool SameName(const std::string& A, const std::string& B);

LoadedPackage* FindPackageByHandle(HMODULE Handle);
LoadedPackage* FindPackageByName(const std::string& Name);
LoadedPackage* FindPackageByIdentity(const void* Identity);
LoadedPackage* FindPackageBySerial(std::uint64_t Serial);

// Issues the entry's handle and adds it at the end of the load order.
LoadedPackage& AddPackage(std::unique_ptr<LoadedPackage> Package);
std::unique_ptr<LoadedPackage> RemovePackage(LoadedPackage* Package);

const std::vector<std::unique_ptr<LoadedPackage>>& LoadedPackageList();

}  // namespace vcl::packages
