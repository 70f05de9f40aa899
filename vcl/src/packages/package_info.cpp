// Inspection of packages: the record of a loaded package, or of a package file read without
// running any of its units.
#include <cstring>

#include "packages/package_module.hpp"
#include "packages/package_registry.hpp"
#include "packages/package_search.hpp"
#include "vcl/SysUtils.hpp"

namespace vcl {
namespace packages {
namespace {

// The DESCRIPTION resource: UTF-16LE text up to its terminating null, as UTF-8.
std::string DescriptionText(const ResourceTable& resources) {
    DWORD code = 0;
    int index = FindResourceIndex(resources, "DESCRIPTION", RT_RCDATA, code);
    if (index < 0) return "";
    const ResourceRecord& r = resources[static_cast<std::size_t>(index)];
    const auto* bytes = static_cast<const unsigned char*>(r.Data);
    // An odd last byte is dropped by the division.
    std::size_t units = r.Size / 2;
    // Putting the two bytes together by hand works at any alignment and on a host of either byte
    // order.
    auto unitAt = [bytes](std::size_t i) { return static_cast<char32_t>(bytes[2 * i] | bytes[2 * i + 1] << 8); };
    std::string text;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = unitAt(i);
        if (c == 0) break;
        // A high surrogate followed by a low one makes one character, and ++i steps over the
        // second half: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (unitAt(++i) - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;  // a lone surrogate
        // The size of the character decides between one and four bytes: 0xE9 becomes C3 A9, 0x20AC
        // becomes E2 82 AC, and 0x1F600 becomes F0 9F 98 80.
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | c >> 6);
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 | c >> 12);
            text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | c >> 18);
            text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// Resource bytes are copied by length, embedded nulls included, and of a unit's procedures only
// their presence is kept, so neither depends on the module staying mapped. That matters to
// ReadPackageInfo, which lets go of the module as it returns.
TPackageInfo MakeInfo(const std::string& file, const PackageRecord& record, const ResourceTable& resources) {
    TPackageInfo info;
    info.Name = record.Name;
    info.FileName = file;
    info.Flags = record.Flags;
    for (const std::string& name : record.Requires) info.Requires.push_back(name);
    for (const UnitRecord& unit : record.Units)
        info.Contains.push_back(TPackageUnitInfo{unit.Name, unit.Flags, unit.Initialize != nullptr,
                                                 unit.Finalize != nullptr, unit.Register != nullptr});
    info.Description = DescriptionText(resources);
    for (const ResourceRecord& r : resources)
        info.Resources.push_back(TPackageResourceInfo{r.TypeId, r.TypeName, r.NameId, r.Name,
                                                      std::string(static_cast<const char*>(r.Data), r.Size)});
    return info;
}

}  // namespace
}  // namespace packages

using namespace packages;

// Answers from the record kept since the package was installed, without opening its file again.
TPackageInfo GetPackageInfo(HMODULE Module) {
    std::lock_guard lock(PackageLock());
    LoadedPackage* p = FindPackageByHandle(Module);
    if (!p) throw EPackageError("GetPackageInfo: the handle is not a loaded package");
    return MakeInfo(p->FileName, p->Record, p->Resources);
}

// A bare name of a loaded package is answered from its table entry. A path skips that lookup and
// is opened even when a package of that name is loaded. What is opened here is not installed, and
// its handle closes when opened goes out of scope.
TPackageInfo ReadPackageInfo(const AnsiString& Name) {
    std::lock_guard lock(PackageLock());
    if (Name.IsEmpty()) throw EPackageError("ReadPackageInfo: no package name given");
    if (!IsPackagePath(Name))
        if (LoadedPackage* p = FindPackageByName(Name)) return MakeInfo(p->FileName, p->Record, p->Resources);
    OpenedPackage opened = OpenPackage(Name, false);
    return MakeInfo(opened.FileName, opened.Record, opened.Resources);
}

// A bare name is looked for among the loaded packages, then among modules the process has mapped
// already, and only then by SearchPackageFile. A path goes straight to that last step, and an
// empty name gives an empty result.
AnsiString FindPackageFile(const AnsiString& Name) {
    std::lock_guard lock(PackageLock());
    if (Name.IsEmpty()) return "";
    if (!IsPackagePath(Name)) {
        if (LoadedPackage* p = FindPackageByName(Name)) return p->FileName;
        try {
            if (std::optional<OpenedPackage> mapped = OpenMappedPackage(Name)) return mapped->FileName;
        } catch (const Exception&) {
            // A mapped module naming the package with malformed resources: the search decides.
        }
    }
    return SearchPackageFile(Name);
}

std::vector<AnsiString> GetPackageSearchPath() {
    std::vector<AnsiString> folders;
    for (const std::string& folder : PackageSearchFolders()) folders.emplace_back(folder);
    return folders;
}

}  // namespace vcl
