/*
 * Reads a package's record and reduces it to a listing: a name, a type label and a byte count for
 * each resource, plus the options word when a resource carries one. ResolvePackage first turns the
 * name into what the reader is handed, and a framework exception leaves as a DesignerError under
 * the name the caller gave. The kind flags are put into words separately, from the bare number.
 */
#include "package_contents.hpp"

#include <vcl/Resources.hpp>

#include "designer_error.hpp"
#include "package_host.hpp"

namespace designer {
namespace {

std::string TypeLabel(const vcl::TPackageResourceInfo& r) {
    if (!r.TypeName.empty()) return r.TypeName;
    switch (r.TypeId) {
    case vcl::RT_BITMAP: return "bitmap";
    case vcl::RT_RCDATA: return "rcdata";
    default: return "#" + std::to_string(r.TypeId);
    }
}

}  // namespace

PackageContents ReadPackageContents(const std::string& Name) {
    PackageContents out;
    try {
        out.info = vcl::ReadPackageInfo(ResolvePackage(Name));
        for (const vcl::TPackageResourceInfo& r : out.info.Resources) {
            out.resources.push_back({r.Name.empty() ? "#" + std::to_string(r.NameId) : std::string(r.Name), TypeLabel(r),
                                     static_cast<std::uint32_t>(r.Data.size())});
            bool isOptions = r.TypeName.empty() && r.TypeId == vcl::RT_RCDATA && r.Name == "PACKAGEOPTIONS";
            if (isOptions && r.Data.size() == 4) {
                const auto* b = reinterpret_cast<const unsigned char*>(r.Data.data());
                // The first byte is the lowest: 01 00 00 80 gives 0x80000001. The last byte is
                // widened to unsigned before its shift, because as an int 0x80 or more would reach
                // the sign bit.
                out.options = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
            }
        }
    } catch (const vcl::Exception& e) {
        throw DesignerError(Name, e.Message());
    }
    return out;
}

std::string DescribePackageKind(std::uint32_t Flags) {
    std::string kind;
    switch (Flags & vcl::pfModuleTypeMask) {
    case vcl::pfPackageModule: kind = "package module"; break;
    case vcl::pfLibraryModule: kind = "library module"; break;
    case vcl::pfExeModule: kind = "executable module"; break;
    default: kind = "module of unknown type"; break;
    }
    // Neither bit set means both times, so the two bits are weighed together and a record with
    // both set gets wording of its own.
    bool designOnly = Flags & vcl::pfDesignOnly, runOnly = Flags & vcl::pfRunOnly;
    kind += designOnly && !runOnly ? ", design time only" : runOnly && !designOnly ? ", run time only"
                                                          : designOnly ? ", design only and run only"
                                                                       : ", design and run time";
    if (Flags & vcl::pfNeverBuild) kind += ", never build";
    return kind;
}

}  // namespace designer
