// Package information record: bounds-checked parsing.
#include "packages/package_record.hpp"

#include <cstring>

namespace vcl::packages {
namespace {

// Parses a package information record from raw bytes into a PackageRecord that owns copies of its
// strings. Parse copies the header into h_ and proves that the string area and both lists lie
// inside the record; only then does it walk the lists. Fits and Name rely on h_, so neither may be
// called before the header is copied and its size accepted. The first failed check sets the error
// text and stops the parse.
class RecordReader {
public:
    RecordReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool Parse(PackageRecord& out, std::string& error) {
        if (size_ < sizeof(TPackageInfoHeader))
            return Fail(error, "the record is " + std::to_string(size_) + " bytes, shorter than its " +
                                   std::to_string(sizeof(TPackageInfoHeader)) + "-byte header");
        std::memcpy(&h_, data_, sizeof h_);
        if (std::memcmp(h_.Magic, kPackageInfoMagic, sizeof h_.Magic) != 0) return Fail(error, "bad magic");
        if (h_.Version != kPackageInfoVersion)
            return Fail(error, "unsupported version " + std::to_string(h_.Version) + " (expected " +
                                   std::to_string(kPackageInfoVersion) + ")");
        // From here on h_.Size, not size_, is the bound for every offset. It may be smaller than
        // the exported symbol, but never larger, and it must at least cover the header.
        if (h_.Size < sizeof h_ || h_.Size > size_)
            return Fail(error, "record size " + std::to_string(h_.Size) + " does not fit the " +
                                   std::to_string(size_) + " bytes the module exports");
        // Has to pass before any call of Name, which checks its offset only against StringsSize
        // and not against the record.
        if (!Fits(h_.StringsOffset, h_.StringsSize, 1))
            return Fail(error, "the string area runs beyond the record");
        // The product is taken in 64 bits: a count of 0x40000001 gives 0x100000004 bytes and is
        // refused, where 32 bits would wrap to 4 and pass.
        if (!Fits(h_.RequiresOffset, std::uint64_t{h_.RequiresCount} * sizeof(std::uint32_t), alignof(std::uint32_t)))
            return Fail(error, "the list of " + std::to_string(h_.RequiresCount) +
                                   " required packages runs beyond the record");
        if (!Fits(h_.UnitsOffset, std::uint64_t{h_.UnitsCount} * sizeof(TPackageUnitEntry), alignof(TPackageUnitEntry)))
            return Fail(error, "the list of " + std::to_string(h_.UnitsCount) + " units runs beyond the record");

        if (!Name(h_.NameOffset, "the package name", out.Name, error)) return false;
        out.Flags = h_.Flags;
        for (std::uint32_t i = 0; i < h_.RequiresCount; ++i) {
            std::uint32_t offset;
            // Copied rather than read through a cast pointer: the offset is aligned within the
            // record, but that says nothing about the alignment of data_ itself.
            std::memcpy(&offset, data_ + h_.RequiresOffset + i * sizeof offset, sizeof offset);
            std::string name;
            if (!Name(offset, "required package " + std::to_string(i), name, error)) return false;
            out.Requires.push_back(std::move(name));
        }
        for (std::uint32_t i = 0; i < h_.UnitsCount; ++i) {
            TPackageUnitEntry entry;
            std::memcpy(&entry, data_ + h_.UnitsOffset + i * sizeof entry, sizeof entry);
            UnitRecord unit{{}, entry.Flags, entry.Initialize, entry.Finalize, entry.Register};
            if (!Name(entry.NameOffset, "unit " + std::to_string(i), unit.Name, error)) return false;
            out.Units.push_back(std::move(unit));
        }
        return true;
    }

private:
    static bool Fail(std::string& error, std::string reason) {
        error = std::move(reason);
        return false;
    }

    // Whether Length bytes at Offset lie inside the record, Offset aligned to Align.
    bool Fits(std::uint64_t offset, std::uint64_t length, std::size_t align) const {
        // The offset is compared first so that the subtraction cannot wrap. With a size of 100,
        // offset 96 and length 8 fail because only 4 bytes remain, while an empty list at offset
        // 100 passes.
        return offset % align == 0 && offset <= h_.Size && length <= h_.Size - offset;
    }

    bool Name(std::uint32_t offset, const std::string& what, std::string& out, std::string& error) const {
        // Offsets count from the start of the string area. Refusing one equal to StringsSize
        // leaves at least one byte for the search below.
        if (offset >= h_.StringsSize) return Fail(error, what + " lies outside the string area");
        const char* begin = reinterpret_cast<const char*>(data_ + h_.StringsOffset + offset);
        // The search for the terminator stops at the end of the string area, so an unterminated
        // name is reported instead of being read past the area.
        const void* end = std::memchr(begin, '\0', h_.StringsSize - offset);
        if (!end) return Fail(error, what + " is not terminated");
        out.assign(begin, static_cast<const char*>(end));
        if (out.empty()) return Fail(error, what + " is empty");
        return true;
    }

    const unsigned char* data_;
    std::size_t size_;
    TPackageInfoHeader h_{};
};

}  // namespace

std::optional<PackageRecord> ParsePackageRecord(const void* Data, std::size_t Size, std::string& Error) {
    PackageRecord record;
    // Parse may fail after filling part of the record; that part is dropped here and the caller
    // gets only the error.
    if (!RecordReader(static_cast<const unsigned char*>(Data), Size).Parse(record, Error)) return std::nullopt;
    return record;
}

}  // namespace vcl::packages
