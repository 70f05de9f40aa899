// Resources: data embedded in a package module, found by name and type.
//
// A module exports its resources as a directory under the symbol `lumivane_package_resources`
// (kResourceDirectorySymbol): constant data, an array of entries each naming a type, a name and a
// block of bytes. Types and names are either strings (compared without regard to ASCII case) or
// integer identifiers, as MAKEINTRESOURCE makes them. Declare a directory with
// VCL_RESOURCE_DIRECTORY (below).
//
// Resources are read through FindResource, SizeofResource, LoadResource and LockResource; the
// bytes stay valid while the module stays loaded. A bitmap resource (RT_BITMAP) holds a
// device-independent bitmap as a .bmp file does, without the 14-byte file header: the
// BITMAPINFOHEADER, the colour table and the pixel rows.
#pragma once

#include <cstdint>
#include <type_traits>

#include "vcl/Windows.hpp"

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

using HRSRC = struct HRSRC_Opaque*;
using HGLOBAL = void*;

// GetLastError codes FindResource sets.
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;  // the module holds no resources
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// A resource type or name: a string, or an integer identifier below 0x10000.
struct TResourceId {
    WORD Id = 0;
    const char* Name = nullptr;

    constexpr TResourceId(WORD id) : Id(id) {}
    constexpr TResourceId(int id) : Id(static_cast<WORD>(id)) {}
    // A pointer whose value is below 0x10000 is an identifier made with MAKEINTRESOURCE.
    constexpr TResourceId(const char* name) {
        if (!std::is_constant_evaluated() && reinterpret_cast<std::uintptr_t>(name) < 0x10000)
            Id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
        else
            Name = name;
    }
    constexpr bool IsInteger() const { return Name == nullptr; }
};

inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCSTR p) { return reinterpret_cast<std::uintptr_t>(p) < 0x10000; }

// The standard resource types that packages use.
constexpr WORD RT_BITMAP = 2;
constexpr WORD RT_RCDATA = 10;

// The resource Name of type Type in Module, or null (GetLastError tells why: the module is not a
// loaded package, holds no resources, or has none of that type or name).
HRSRC FindResource(HMODULE Module, TResourceId Name, TResourceId Type);
// The size in bytes of a resource found in Module; 0 when Resource is not one of Module's.
DWORD SizeofResource(HMODULE Module, HRSRC Resource);
// The resource's data, or null; LockResource turns it into a pointer to the first byte.
HGLOBAL LoadResource(HMODULE Module, HRSRC Resource);
LPVOID LockResource(HGLOBAL ResData);

// ---- Resource directory -----------------------------------------------------------------------
//
// Layout, version 1: a TResourceDirectory {Magic "LVRSRCDR", Version 1, Count, Entries} whose
// Entries point at Count TResourceEntry. In an entry, a null TypeName (Name) means that the integer
// TypeId (NameId) identifies the type (name).

inline constexpr char kResourceDirectorySymbol[] = "lumivane_package_resources";
inline constexpr char kResourceDirectoryMagic[8] = {'L', 'V', 'R', 'S', 'R', 'C', 'D', 'R'};
constexpr std::uint32_t kResourceDirectoryVersion = 1;

struct TResourceEntry {
    WORD TypeId;
    WORD NameId;
    const char* TypeName;
    const char* Name;
    const void* Data;
    std::uint32_t Size;
};

struct TResourceDirectory {
    char Magic[8];
    std::uint32_t Version;
    std::uint32_t Count;
    const TResourceEntry* Entries;
};

// Exports the directory of the TResourceEntry array Entries (a constant array) from the module
// being built.
#define VCL_RESOURCE_DIRECTORY(Entries)                                                        \
    extern "C" __attribute__((visibility("default"), used)) constinit const                  \
        ::vcl::TResourceDirectory lumivane_package_resources = {                             \
            {'L', 'V', 'R', 'S', 'R', 'C', 'D', 'R'}, ::vcl::kResourceDirectoryVersion,      \
            static_cast<std::uint32_t>(sizeof(Entries) / sizeof(Entries[0])), Entries}

}  // namespace vcl
#pragma GCC visibility pop
