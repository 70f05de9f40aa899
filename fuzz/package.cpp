// Fuzzes the package readers: the package information record and the resource directory. The
// input's first two bytes give the length of the record; that many bytes follow (in a buffer of
// exactly that size), and the rest is the resource directory. Either reader accepts its part or
// refuses it with a reason; nothing is read outside what it was given.
//
// The resource directory is pointers into its module, so the rest of the input is laid into this
// program's own exported directory symbol, and each pointer field that the directory and its
// entries hold (8-byte aligned fields only, as a linker lays them) is read as an offset into it
// and made a pointer there; 0 stays null and any other value stays the wild pointer it is, which
// the reader must refuse without following it.
#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "packages/package_record.hpp"
#include "packages/resource_table.hpp"
#include "vcl/Resources.hpp"

namespace {

constexpr std::size_t kArena = 16384;

}  // namespace

// The last byte stays 0, so that a string at the arena's end still ends inside the symbol.
extern "C" __attribute__((visibility("default"), aligned(16))) char lumivane_package_resources[kArena];
extern "C" __attribute__((visibility("default"), aligned(16))) char lumivane_package_resources[kArena] = {};

namespace {

static_assert(sizeof(vcl::kResourceDirectorySymbol) == sizeof("lumivane_package_resources"));

// Relocates the pointer-sized field at offset of the arena, once.
void Relocate(std::size_t offset, std::vector<bool>& done) {
    if (offset % 8 || offset + 8 > kArena - 1 || done[offset / 8]) return;
    done[offset / 8] = true;
    std::uint64_t v;
    std::memcpy(&v, lumivane_package_resources + offset, sizeof v);
    if (v == 0 || v >= kArena) return;
    const char* p = lumivane_package_resources + v;
    std::memcpy(lumivane_package_resources + offset, &p, sizeof p);
}

void ReadDirectory(const std::uint8_t* data, std::size_t size) {
    std::memset(lumivane_package_resources, 0, kArena);
    std::memcpy(lumivane_package_resources, data, std::min(size, kArena - 1));
    std::vector<bool> done(kArena / 8);
    Relocate(offsetof(vcl::TResourceDirectory, Entries), done);

    vcl::TResourceDirectory dir;
    std::memcpy(&dir, lumivane_package_resources, sizeof dir);
    // The fuzzer learns the arena's address from the comparisons it sees, so it also writes
    // absolute pointers, aligned or not: the reader copies entries out wherever they lie.
    const char* entries = reinterpret_cast<const char*>(dir.Entries);
    if (entries >= lumivane_package_resources && entries < lumivane_package_resources + kArena) {
        std::size_t first = static_cast<std::size_t>(entries - lumivane_package_resources);
        // In a real package the module's bounds are the reader's limit; here the module is this
        // whole program, so entries that run past the arena would read other globals.
        if (first + std::size_t{dir.Count} * sizeof(vcl::TResourceEntry) > kArena) return;
        for (std::uint32_t i = 0; i < dir.Count && first + (i + 1) * sizeof(vcl::TResourceEntry) <= kArena; ++i) {
            std::size_t at = first + i * sizeof(vcl::TResourceEntry);
            Relocate(at + offsetof(vcl::TResourceEntry, TypeName), done);
            Relocate(at + offsetof(vcl::TResourceEntry, Name), done);
            Relocate(at + offsetof(vcl::TResourceEntry, Data), done);
        }
    }

    static void* self = dlopen(nullptr, RTLD_NOW);
    vcl::packages::ResourceTable table;
    std::string error;
    if (!vcl::packages::ReadResourceTable(self, table, error)) {
        if (error.empty() || !table.empty()) std::abort();
        return;
    }
    for (const vcl::packages::ResourceRecord& r : table) {
        // What the table holds is usable: the names are whole strings, the data lies in the module.
        if (r.TypeName.size() > kArena || r.Name.size() > kArena) std::abort();
        vcl::DWORD code = 0;
        vcl::TResourceId name = r.Name.empty() ? vcl::TResourceId(r.NameId) : vcl::TResourceId(r.Name.c_str());
        vcl::TResourceId type =
            r.TypeName.empty() ? vcl::TResourceId(r.TypeId) : vcl::TResourceId(r.TypeName.c_str());
        if (vcl::packages::FindResourceIndex(table, name, type, code) < 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t recordSize = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
    // A buffer of exactly the record's size, so that reading past it is an overflow ASan reports.
    std::vector<std::uint8_t> record(data + 2, data + 2 + recordSize);
    std::string error;
    std::optional<vcl::packages::PackageRecord> parsed =
        vcl::packages::ParsePackageRecord(record.data(), record.size(), error);
    if (!parsed && error.empty()) std::abort();

    ReadDirectory(data + 2 + recordSize, size - 2 - recordSize);
    return 0;
}
