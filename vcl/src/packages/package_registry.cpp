// Loaded-package table.
#include "packages/package_registry.hpp"

#include <algorithm>

namespace vcl::packages {
namespace {

// Keeps the loaded packages in load order and finds them by handle, serial, name or identity.
// AddPackage takes ownership and derives the handle from a growing serial; RemovePackage hands
// ownership back. The accessors do no locking of their own, so callers must hold PackageLock while
// they use the table or a pointer found in it.
constexpr std::uintptr_t kModuleMark = std::uintptr_t{0x4C50} << 48;
constexpr std::uintptr_t kSerialMask = (std::uintptr_t{1} << 48) - 1;

std::vector<std::unique_ptr<LoadedPackage>>& Table() {
    static std::vector<std::unique_ptr<LoadedPackage>> table;
    return table;
}

std::uint64_t& LastSerial() {
    static std::uint64_t serial = 0;
    return serial;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::recursive_mutex& PackageLock() {
    static std::recursive_mutex lock;
    return lock;
}

bool SameName(const std::string& A, const std::string& B) {
    // The sizes must match first, because std::equal reads as many characters of B as A has.
    return A.size() == B.size() &&
           std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) { return Upper(a) == Upper(b); });
}

LoadedPackage* FindPackageByHandle(HMODULE Handle) {
    auto value = reinterpret_cast<std::uintptr_t>(Handle);
    // A null handle, or any value without the mark, is turned away before the table is searched.
    if ((value & ~kSerialMask) != kModuleMark) return nullptr;
    return FindPackageBySerial(value & kSerialMask);
}

LoadedPackage* FindPackageBySerial(std::uint64_t Serial) {
    for (auto& p : Table())
        if (p->Serial == Serial) return p.get();
    return nullptr;
}

LoadedPackage* FindPackageByName(const std::string& Name) {
    for (auto& p : Table())
        if (SameName(p->Record.Name, Name)) return p.get();
    return nullptr;
}

LoadedPackage* FindPackageByIdentity(const void* Identity) {
    // Identity is null by default, so a null argument could otherwise match an entry that never
    // got one.
    if (!Identity) return nullptr;
    for (auto& p : Table())
        if (p->Identity == Identity) return p.get();
    return nullptr;
}

LoadedPackage& AddPackage(std::unique_ptr<LoadedPackage> Package) {
    Package->Serial = ++LastSerial();
    // Serial 5 gives the handle 0x4C50000000000005. Serials start at 1, so 0 remains the value of
    // an entry not yet added.
    Package->Handle = reinterpret_cast<HMODULE>(kModuleMark | (Package->Serial & kSerialMask));
    Table().push_back(std::move(Package));
    return *Table().back();
}

std::unique_ptr<LoadedPackage> RemovePackage(LoadedPackage* Package) {
    auto& table = Table();
    auto it = std::find_if(table.begin(), table.end(), [Package](const auto& p) { return p.get() == Package; });
    if (it == table.end()) return nullptr;
    // Taken out before the erase, which would otherwise destroy the package.
    std::unique_ptr<LoadedPackage> gone = std::move(*it);
    table.erase(it);
    return gone;
}

const std::vector<std::unique_ptr<LoadedPackage>>& LoadedPackageList() { return Table(); }

}  // namespace vcl::packages
