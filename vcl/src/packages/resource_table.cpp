// Resource directory: validation and lookup.
#include "packages/resource_table.hpp"

#include <cstring>

#include "packages/module_image.hpp"

namespace vcl::packages {
namespace {

// Integer identifiers go as they are; string names compare without regard to ASCII case.
bool SameId(WORD id, const std::string& name, const TResourceId& wanted) {
    // An empty stored name marks an entry known by its integer, so an integer never matches a
    // named entry, nor a string an integer one.
    if (wanted.IsInteger()) return name.empty() && id == wanted.Id;
    if (name.empty()) return false;
    const char* w = wanted.Name;
    std::size_t i = 0;
    for (; i < name.size() && w[i]; ++i) {
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (up(name[i]) != up(w[i])) return false;
    }
    // Both strings must end together; otherwise "ICON" would match "ICONS" as a mere prefix.
    return i == name.size() && !w[i];
}

// A string of the module, read only when its first byte lies inside the module.
bool ReadModuleString(void* dl, const char* s, std::string& out) {
    // A null string is valid and leaves out empty: the entry then goes by its integer identifier.
    if (!s) return true;
    if (!ModuleContains(dl, s)) return false;
    out = s;
    // An empty string is refused because the table would take it for an entry with an integer
    // identifier.
    return !out.empty();
}

}  // namespace

bool ReadResourceTable(void* Dl, ResourceTable& Table, std::string& Error) {
    Table.clear();
    ModuleSymbol symbol = FindOwnSymbol(Dl, kResourceDirectorySymbol);
    // Resources are optional, so a missing directory is success with an empty table.
    if (!symbol.Address) return true;
    if (symbol.Size < sizeof(TResourceDirectory)) {
        Error = "the resource directory is shorter than its header";
        return false;
    }
    TResourceDirectory dir;
    std::memcpy(&dir, symbol.Address, sizeof dir);
    if (std::memcmp(dir.Magic, kResourceDirectoryMagic, sizeof dir.Magic) != 0) {
        Error = "the resource directory has a bad magic";
        return false;
    }
    if (dir.Version != kResourceDirectoryVersion) {
        Error = "the resource directory has the unsupported version " + std::to_string(dir.Version);
        return false;
    }
    // The count limit keeps every index within the 16 bits an HRSRC has for it. Entries is not
    // looked at when the count is zero; otherwise its first and last bytes must both lie in the
    // module.
    if (dir.Count > 0xFFFF || (dir.Count && !ModuleContains(Dl, dir.Entries)) ||
        (dir.Count && !ModuleContains(Dl, reinterpret_cast<const char*>(dir.Entries) + dir.Count * sizeof(TResourceEntry) - 1))) {
        Error = "the resource directory's " + std::to_string(dir.Count) + " entries lie outside the module";
        return false;
    }
    for (std::uint32_t i = 0; i < dir.Count; ++i) {
        // Copied out rather than read in place: a damaged directory may point anywhere, aligned
        // or not.
        TResourceEntry e;
        std::memcpy(&e, reinterpret_cast<const char*>(dir.Entries) + i * sizeof(TResourceEntry), sizeof e);
        ResourceRecord r;
        r.TypeId = e.TypeId;
        r.NameId = e.NameId;
        r.Data = e.Data;
        r.Size = e.Size;
        // Type and name each need a string or a nonzero integer. Data is checked only when Size is
        // above zero, at its first and last byte, so the pointer of an empty resource may hold
        // anything.
        bool ok = ReadModuleString(Dl, e.TypeName, r.TypeName) && ReadModuleString(Dl, e.Name, r.Name) &&
                  (e.TypeName || e.TypeId) && (e.Name || e.NameId) &&
                  (e.Size == 0 || (ModuleContains(Dl, e.Data) &&
                                   ModuleContains(Dl, static_cast<const char*>(e.Data) + e.Size - 1)));
        if (!ok) {
            Error = "resource entry " + std::to_string(i) + " is malformed";
            // Entries accepted before the bad one are dropped too, so a failed read leaves no
            // partial table.
            Table.clear();
            return false;
        }
        Table.push_back(std::move(r));
    }
    return true;
}

int FindResourceIndex(const ResourceTable& Table, const TResourceId& Name, const TResourceId& Type, DWORD& Code) {
    if (Table.empty()) {
        Code = ERROR_RESOURCE_DATA_NOT_FOUND;
        return -1;
    }
    // Code records how far the search got: it stays at "type not found" until some entry has the
    // type, then becomes "name not found". It is not reset on a match, so callers must judge
    // success by the returned index.
    Code = ERROR_RESOURCE_TYPE_NOT_FOUND;
    for (std::size_t i = 0; i < Table.size(); ++i) {
        const ResourceRecord& r = Table[i];
        if (!SameId(r.TypeId, r.TypeName, Type)) continue;
        Code = ERROR_RESOURCE_NAME_NOT_FOUND;
        // The first match in directory order wins, so a later duplicate of the same type and name
        // is never returned.
        if (SameId(r.NameId, r.Name, Name)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace vcl::packages
