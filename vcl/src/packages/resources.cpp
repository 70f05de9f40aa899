// FindResource, SizeofResource, LoadResource and LockResource over the resource tables of loaded
// packages.
//
// An HRSRC is the mark 0x5253 in the top 16 bits over the low 32 bits of the package's serial
// number and the 16-bit index of the resource in its table, so it is only honoured together with
// the module it was found in, while that module stays loaded.
#include "packages/package_registry.hpp"
#include "packages/resource_table.hpp"
#include "vcl/Resources.hpp"

namespace vcl {
namespace packages {
namespace {

constexpr std::uintptr_t kResourceMark = std::uintptr_t{0x5253} << 48;

HRSRC EncodeResource(std::uint64_t serial, int index) {
    return reinterpret_cast<HRSRC>(kResourceMark | (serial & 0xFFFFFFFF) << 16 | static_cast<std::uintptr_t>(index));
}

const ResourceRecord* DecodeResource(HMODULE module, HRSRC resource) {
    LoadedPackage* p = FindPackageByHandle(module);
    auto value = reinterpret_cast<std::uintptr_t>(resource);
    if (!p || (value >> 48 << 48) != kResourceMark || (value >> 16 & 0xFFFFFFFF) != (p->Serial & 0xFFFFFFFF))
        return nullptr;
    std::size_t index = value & 0xFFFF;
    return index < p->Resources.size() ? &p->Resources[index] : nullptr;
}

}  // namespace
}  // namespace packages

using namespace packages;

HRSRC FindResource(HMODULE Module, TResourceId Name, TResourceId Type) {
    std::lock_guard lock(PackageLock());
    LoadedPackage* p = FindPackageByHandle(Module);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DWORD code = ERROR_SUCCESS;
    int index = FindResourceIndex(p->Resources, Name, Type, code);
    if (index < 0) {
        SetLastError(code);
        return nullptr;
    }
    return EncodeResource(p->Serial, index);
}

DWORD SizeofResource(HMODULE Module, HRSRC Resource) {
    std::lock_guard lock(PackageLock());
    const ResourceRecord* r = DecodeResource(Module, Resource);
    if (!r) SetLastError(ERROR_INVALID_HANDLE);
    return r ? r->Size : 0;
}

HGLOBAL LoadResource(HMODULE Module, HRSRC Resource) {
    std::lock_guard lock(PackageLock());
    const ResourceRecord* r = DecodeResource(Module, Resource);
    if (!r) SetLastError(ERROR_INVALID_HANDLE);
    return r ? const_cast<void*>(r->Data) : nullptr;
}

LPVOID LockResource(HGLOBAL ResData) { return ResData; }

}  // namespace vcl
