// What `info` shows of a package: its record and its resources, read from the module file
// without running any of its units or loading the packages it requires.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <vcl/SysUtils.hpp>

namespace designer {

struct ResourceSummary {
    std::string name;  // a string name, or "#<id>"
    std::string type;  // "bitmap", "rcdata", a string type, or "#<id>"
    std::uint32_t size = 0;
};

struct PackageContents {
    vcl::TPackageInfo info;
    std::vector<ResourceSummary> resources;
    std::optional<std::uint32_t> options;  // the PACKAGEOPTIONS resource, when it holds 4 bytes
};

// Raises DesignerError(Name, reason) as ReadPackageInfo raises EPackageError.
PackageContents ReadPackageContents(const std::string& Name);

// "package module, design and run time, never build" for the record's kind flags.
std::string DescribePackageKind(std::uint32_t Flags);

}  // namespace designer
