// A module's resources: its exported resource directory (layout in vcl/Resources.hpp), checked
// and copied into a table when the package is loaded, and looked up by type and name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/Resources.hpp"

namespace vcl::packages {

struct ResourceRecord {
    WORD TypeId = 0;
    std::string TypeName;  // empty: TypeId identifies the type
    WORD NameId = 0;
    std::string Name;  // empty: NameId identifies the resource
    const void* Data = nullptr;
    std::uint32_t Size = 0;
};

using ResourceTable = std::vector<ResourceRecord>;

// Reads the directory that the module behind Dl exports; a module without one has an empty
// table. False when the directory is malformed, with Error saying how.
bool ReadResourceTable(void* Dl, ResourceTable& Table, std::string& Error);

// The index of the resource, or -1 with Code set to ERROR_RESOURCE_DATA_NOT_FOUND,
// ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND.
int FindResourceIndex(const ResourceTable& Table, const TResourceId& Name, const TResourceId& Type, DWORD& Code);

}  // namespace vcl::packages
