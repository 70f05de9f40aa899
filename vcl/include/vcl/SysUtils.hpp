// SysUtils: run-time packages. Loading and unloading package modules, the package information
// record every package module exports, and reading that record without running the package.
//
// A package is a shared library lib<Name>.so that exports its package information record under
// the symbol `lumivane_package_info` (kPackageInfoSymbol). The record is plain constant data, so
// the loader can read it before any of the package's units run: the package's kind, the packages
// it requires, and the units it contains, each with optional initialisation, finalisation and
// Register procedures. Declare a record with VCL_PACKAGE_INFO (below).
//
// Where LoadPackage looks for lib<Name>.so, in this order:
//   1. a module already mapped into the process whose record names the package (a package the
//      application was linked with, and VCL35 itself);
//   2. the folder of the running executable;
//   3. each folder of LUMIVANE_PACKAGE_PATH (colon-separated, empty entries skipped);
//   4. the folder libVCL35.so was loaded from (the installation's library folder, wherever it is).
// A name that holds a '/' is taken as the path of the module file itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vcl/System.hpp"
#include "vcl/Windows.hpp"

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

// ---- Package information record ---------------------------------------------------------------
//
// Layout, version 1. Integers are in the machine's byte order, offsets count in bytes from the
// first byte of the record, names are NUL-terminated ASCII in the string area.
//
//   TPackageInfoHeader (48 bytes)
//     0  char[8]  Magic          "LVPKINFO"
//     8  uint32   Version        1
//    12  uint32   Size           bytes of the whole record, header included
//    16  uint32   Flags          pf... kind flags
//    20  uint32   NameOffset     the package's own name, as an offset into the string area
//    24  uint32   RequiresCount  packages required, loaded before this one
//    28  uint32   RequiresOffset RequiresCount uint32 string-area offsets, one per required package
//    32  uint32   UnitsCount     units contained, in initialisation order
//    36  uint32   UnitsOffset    UnitsCount TPackageUnitEntry, aligned for a pointer
//    40  uint32   StringsOffset  the string area
//    44  uint32   StringsSize    its length in bytes
//   TPackageUnitEntry (8 + 3 pointers)
//     0  uint32   NameOffset     the unit's name, in the string area
//     4  uint32   Flags          uf... unit flags
//     8  pointer  Initialize     run in unit order when the package is loaded, or null
//        pointer  Finalize       run in reverse unit order when it is unloaded, or null
//        pointer  Register       what the designer calls to put the unit's components on the
//                                palette (RegisterPackage), or null
//
// The loader refuses a record (EPackageError) whose magic or version is not these, whose Size does
// not fit the exported symbol, whose lists or string area run beyond Size, or one of whose names
// is empty or not terminated inside the string area.

inline constexpr char kPackageInfoSymbol[] = "lumivane_package_info";
inline constexpr char kPackageInfoMagic[8] = {'L', 'V', 'P', 'K', 'I', 'N', 'F', 'O'};
constexpr std::uint32_t kPackageInfoVersion = 1;

// Kind flags.
constexpr std::uint32_t pfNeverBuild = 0x00000001;  // the designer never rebuilds it implicitly
constexpr std::uint32_t pfDesignOnly = 0x00000002;  // only the designer loads it
constexpr std::uint32_t pfRunOnly = 0x00000004;     // only applications load it
constexpr std::uint32_t pfModuleTypeMask = 0xC0000000;
constexpr std::uint32_t pfExeModule = 0x00000000;
constexpr std::uint32_t pfPackageModule = 0x40000000;
constexpr std::uint32_t pfLibraryModule = 0x80000000;

// Unit flags.
constexpr std::uint32_t ufPackageUnit = 0x02;   // the unit named after the package itself
constexpr std::uint32_t ufWeakUnit = 0x04;      // a weak unit: other loaded packages may hold it too
constexpr std::uint32_t ufImplicitUnit = 0x10;  // linked into every module by the build (Sysinit)

using TUnitProc = void (*)();

struct TPackageInfoHeader {
    char Magic[8];
    std::uint32_t Version;
    std::uint32_t Size;
    std::uint32_t Flags;
    std::uint32_t NameOffset;
    std::uint32_t RequiresCount;
    std::uint32_t RequiresOffset;
    std::uint32_t UnitsCount;
    std::uint32_t UnitsOffset;
    std::uint32_t StringsOffset;
    std::uint32_t StringsSize;
};
static_assert(sizeof(TPackageInfoHeader) == 48);

struct TPackageUnitEntry {
    std::uint32_t NameOffset;
    std::uint32_t Flags;
    TUnitProc Initialize;
    TUnitProc Finalize;
    TUnitProc Register;
};

// What a package's source says about itself; VCL_PACKAGE_INFO turns it into the record.
struct TPackageUnitDefinition {
    const char* Name;
    std::uint32_t Flags = 0;
    TUnitProc Initialize = nullptr;
    TUnitProc Finalize = nullptr;
    TUnitProc Register = nullptr;
};

struct TPackageDefinition {
    const char* Name;
    std::uint32_t Flags;
    const char* const* Requires;
    std::size_t RequiresCount;
    const TPackageUnitDefinition* Units;
    std::size_t UnitsCount;

    template <std::size_t R, std::size_t U>
    constexpr TPackageDefinition(const char* name, std::uint32_t flags, const char* const (&required)[R],
                                 const TPackageUnitDefinition (&units)[U])
        : Name(name), Flags(flags), Requires(required), RequiresCount(R), Units(units), UnitsCount(U) {}
    template <std::size_t U>
    constexpr TPackageDefinition(const char* name, std::uint32_t flags, const TPackageUnitDefinition (&units)[U])
        : Name(name), Flags(flags), Requires(nullptr), RequiresCount(0), Units(units), UnitsCount(U) {}
};

// The record as one object: header, lists and string area in the order the layout gives.
template <std::size_t R, std::size_t U, std::size_t N>
struct TPackageInfoImage {
    TPackageInfoHeader Header;
    std::array<std::uint32_t, R> Requires;
    std::array<TPackageUnitEntry, U> Units;
    std::array<char, N> Strings;
};

namespace detail {
constexpr std::size_t CStringSize(const char* s) {
    std::size_t n = 0;
    while (s[n]) ++n;
    return n + 1;
}
template <const TPackageDefinition& D>
constexpr std::size_t PackageStringsSize() {
    std::size_t n = CStringSize(D.Name);
    for (std::size_t i = 0; i < D.RequiresCount; ++i) n += CStringSize(D.Requires[i]);
    for (std::size_t i = 0; i < D.UnitsCount; ++i) n += CStringSize(D.Units[i].Name);
    return n;
}
}  // namespace detail

// Builds the record of D at compile time.
template <const TPackageDefinition& D>
constexpr auto BuildPackageInfo() {
    using Image = TPackageInfoImage<D.RequiresCount, D.UnitsCount, detail::PackageStringsSize<D>()>;
    Image image{};
    std::uint32_t used = 0;
    auto addString = [&image, &used](const char* s) {
        std::uint32_t at = used;
        for (std::size_t i = 0; s[i]; ++i) image.Strings[used++] = s[i];
        image.Strings[used++] = '\0';
        return at;
    };
    TPackageInfoHeader& h = image.Header;
    for (int i = 0; i < 8; ++i) h.Magic[i] = kPackageInfoMagic[i];
    h.Version = kPackageInfoVersion;
    h.Size = sizeof(Image);
    h.Flags = D.Flags;
    h.NameOffset = addString(D.Name);
    h.RequiresCount = static_cast<std::uint32_t>(D.RequiresCount);
    h.RequiresOffset = offsetof(Image, Requires);
    for (std::size_t i = 0; i < D.RequiresCount; ++i) image.Requires[i] = addString(D.Requires[i]);
    h.UnitsCount = static_cast<std::uint32_t>(D.UnitsCount);
    h.UnitsOffset = offsetof(Image, Units);
    for (std::size_t i = 0; i < D.UnitsCount; ++i) {
        const TPackageUnitDefinition& u = D.Units[i];
        image.Units[i] = TPackageUnitEntry{addString(u.Name), u.Flags, u.Initialize, u.Finalize, u.Register};
    }
    h.StringsOffset = offsetof(Image, Strings);
    h.StringsSize = static_cast<std::uint32_t>(image.Strings.size());
    return image;
}

// Exports the record of Definition (a constexpr TPackageDefinition) from the module being built.
// One per module; constant-initialised, so nothing runs before the loader reads it.
#define VCL_PACKAGE_INFO(Definition)                                             \
    extern "C" __attribute__((visibility("default"), used)) constinit const auto \
        lumivane_package_info = ::vcl::BuildPackageInfo<Definition>()

// ---- Loading ----------------------------------------------------------------------------------

// Loads the package Name (a bare name such as "Lumivane", or a path), the packages it requires
// first, and runs its units' initialisation in order. Loading a package that is loaded already
// only counts one more reference; every LoadPackage is matched by one UnloadPackage. Raises
// EPackageError naming the package and the reason (not found, cannot be mapped, malformed record,
// a required package that cannot be loaded, a unit that another loaded package contains, a unit
// whose initialisation raised); then nothing of this call stays loaded.
HMODULE LoadPackage(const AnsiString& Name);

// Drops one reference; at the last one runs the units' finalisation in reverse order, unmaps the
// module and releases the packages it required. Raises EPackageError for a handle that is not a
// loaded package, or after unloading when a finalisation raised.
void UnloadPackage(HMODULE Module);

// The handle of the loaded package called Name, or null. Counts no reference.
HMODULE FindPackage(const AnsiString& Name);

// The loaded packages, in the order they were loaded.
std::vector<HMODULE> GetLoadedPackages();

// Initialises the packages the application was linked with (every mapped module that exports a
// package record), requirements first. The application calls it once at start-up; later calls do
// nothing until FinalizeLinkedPackages. Raises EPackageError as LoadPackage does.
void InitializeLinkedPackages();
// Releases what InitializeLinkedPackages took, in reverse order; their units finalise unless
// LoadPackage still holds them.
void FinalizeLinkedPackages();

// Calls the Register procedure of every unit of a loaded package that has one, in unit order.
// The designer calls it after loading a package; errors raised by registration reach the caller.
void RegisterPackage(HMODULE Module);

// ---- Inspection -------------------------------------------------------------------------------

struct TPackageUnitInfo {
    AnsiString Name;
    std::uint32_t Flags = 0;
    bool HasInitialization = false;
    bool HasFinalization = false;
    bool HasRegister = false;
};

// A resource of the package's module (see Resources.hpp): an empty TypeName (Name) means that the
// integer TypeId (NameId) identifies it. Data is a copy of its bytes.
struct TPackageResourceInfo {
    WORD TypeId = 0;
    AnsiString TypeName;
    WORD NameId = 0;
    AnsiString Name;
    std::string Data;
};

struct TPackageInfo {
    AnsiString Name;      // as the record names the package
    AnsiString FileName;  // the module file
    std::uint32_t Flags = 0;
    std::vector<AnsiString> Requires;
    std::vector<TPackageUnitInfo> Contains;
    AnsiString Description;  // the DESCRIPTION resource as UTF-8; empty when there is none
    std::vector<TPackageResourceInfo> Resources;
};

// The record of a loaded package. Raises EPackageError for a handle that is not one.
TPackageInfo GetPackageInfo(HMODULE Module);

// Finds the package Name as LoadPackage would and reads its record and description without
// running any of its units or loading what it requires. Raises EPackageError as LoadPackage does.
TPackageInfo ReadPackageInfo(const AnsiString& Name);

// The file LoadPackage would map for Name; empty when none is found.
AnsiString FindPackageFile(const AnsiString& Name);

// The folders LoadPackage searches for a package's file lib<Name>.so, in order (2 to 4 at the top
// of this header), as the environment gives them now.
std::vector<AnsiString> GetPackageSearchPath();

}  // namespace vcl
#pragma GCC visibility pop
