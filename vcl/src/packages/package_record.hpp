// Reading a package information record (the layout is documented in vcl/SysUtils.hpp) out of the
// bytes a module exports, checking every count, offset and name against the record's bounds
// before anything is read through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vcl/SysUtils.hpp"

namespace vcl::packages {

struct UnitRecord {
    std::string Name;
    std::uint32_t Flags = 0;
    TUnitProc Initialize = nullptr;
    TUnitProc Finalize = nullptr;
    TUnitProc Register = nullptr;
};

struct PackageRecord {
    std::string Name;
    std::uint32_t Flags = 0;
    std::vector<std::string> Requires;
    std::vector<UnitRecord> Units;
};

// The record in the Size bytes at Data (Size: what the module's symbol holds). Null when it is
// malformed, with Error saying how.
std::optional<PackageRecord> ParsePackageRecord(const void* Data, std::size_t Size, std::string& Error);

}  // namespace vcl::packages
