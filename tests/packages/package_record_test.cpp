// The package information record: the parser's bounds checks on hand-spoilt records, and the
// records that VCL35 and Lumivane export, read without running either package.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <vcl/Classes.hpp>
#include <vcl/Resources.hpp>
#include <vcl/SysUtils.hpp>

#include "package_fixture.hpp"
#include "packages/package_record.hpp"

namespace package_tests {
namespace {

using namespace vcl;

// These three bodies stay empty because the parser tests only compare their addresses with the
// pointers read back from the record.
void UnitInit() {}
void UnitFini() {}
void UnitRegister() {}

constexpr const char* kRequires[] = {"Base", "Extra"};
// First names no procedures, so its pointers must read back as null, while Second has all three.
// The order matters to the malformed cases, which address the units by index.
constexpr TPackageUnitDefinition kUnits[] = {
    {"First", ufWeakUnit},
    {"Second", ufPackageUnit, &UnitInit, &UnitFini, &UnitRegister},
};
constexpr TPackageDefinition kPackage{"Sample", pfPackageModule | pfRunOnly, kRequires, kUnits};
// The record is built at compile time and is constant, so a test that wants to spoil it works on a
// copy.
constexpr auto kImage = BuildPackageInfo<kPackage>();
using Image = std::remove_const_t<decltype(kImage)>;

// Parses a byte copy of the image and returns the reason for refusal, or an empty string if the
// record is accepted. The exported argument is the symbol size the parser is told. It may be
// smaller than the image but must not be larger, since the buffer holds only sizeof image bytes.
std::string ParseError(const Image& image, std::size_t exported = sizeof(Image)) {
    std::vector<unsigned char> bytes(sizeof image);
    std::memcpy(bytes.data(), &image, sizeof image);
    std::string error;
    auto record = packages::ParsePackageRecord(bytes.data(), exported, error);
    return record ? "" : error;
}

TEST(PackageRecordParse, BuiltRecordReadsBack) {
    std::string error;
    auto record = packages::ParsePackageRecord(&kImage, sizeof kImage, error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->Name, "Sample");
    EXPECT_EQ(record->Flags, pfPackageModule | pfRunOnly);
    EXPECT_EQ(record->Requires, (std::vector<std::string>{"Base", "Extra"}));
    ASSERT_EQ(record->Units.size(), 2u);
    EXPECT_EQ(record->Units[0].Name, "First");
    EXPECT_EQ(record->Units[0].Flags, ufWeakUnit);
    // A unit without procedures must yield null pointers, which tell a caller that there is
    // nothing to run.
    EXPECT_EQ(record->Units[0].Initialize, nullptr);
    EXPECT_EQ(record->Units[1].Name, "Second");
    EXPECT_EQ(record->Units[1].Initialize, &UnitInit);
    EXPECT_EQ(record->Units[1].Finalize, &UnitFini);
    EXPECT_EQ(record->Units[1].Register, &UnitRegister);
}

TEST(PackageRecordParse, MalformedRecordsAreRefusedWithTheReason) {
    // Each case damages one thing: spoil edits the image in place, exported is the symbol size to
    // claim, and reason is a part of the expected message.
    struct Case {
        const char* what;
        std::function<void(Image&)> spoil;
        std::size_t exported;
        const char* reason;
    };
    const std::size_t whole = sizeof(Image);
    // The offsets sit just past a limit. A NameOffset equal to StringsSize is the first position
    // outside the string area. One byte before the name of unit 1 lies the terminator of the
    // preceding string, so unit 0 reads as empty. Overwriting the last string byte removes the
    // terminator of Second, hence the message about unit 1. The huge counts must be refused with a
    // reason instead of being followed, and a misaligned unit table shares the message for one
    // that runs too far.
    const std::vector<Case> cases = {
        {"symbol shorter than a header", [](Image&) {}, 40, "shorter than its 48-byte header"},
        {"magic", [](Image& r) { r.Header.Magic[7] = '?'; }, whole, "bad magic"},
        {"version", [](Image& r) { r.Header.Version = 2; }, whole, "unsupported version 2"},
        {"size beyond the symbol", [](Image& r) { r.Header.Size += 1; }, whole, "does not fit"},
        {"size below the header", [](Image& r) { r.Header.Size = 8; }, whole, "does not fit"},
        {"string area beyond", [](Image& r) { r.Header.StringsSize += 64; }, whole, "string area runs beyond"},
        {"requires beyond", [](Image& r) { r.Header.RequiresCount = 0x40000000; }, whole,
         "required packages runs beyond"},
        {"units beyond", [](Image& r) { r.Header.UnitsCount = 0xFFFFFFFF; }, whole, "units runs beyond"},
        {"units misaligned", [](Image& r) { r.Header.UnitsOffset += 1; }, whole, "units runs beyond"},
        {"name outside the strings", [](Image& r) { r.Header.NameOffset = r.Header.StringsSize; }, whole,
         "package name lies outside the string area"},
        {"unterminated name", [](Image& r) { r.Strings[r.Strings.size() - 1] = '!'; }, whole,
         "unit 1 is not terminated"},
        {"empty name", [](Image& r) { r.Units[0].NameOffset = r.Units[1].NameOffset - 1; }, whole,
         "unit 0 is empty"},
        {"required name outside", [](Image& r) { r.Requires[1] = 0xFFFF; }, whole,
         "required package 1 lies outside"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so the damage of one does not carry over to the
        // next.
        Image image = kImage;
        c.spoil(image);
        // Only part of the message is compared. A record wrongly accepted gives an empty string,
        // in which no reason can be found, so that fails too.
        EXPECT_NE(ParseError(image, c.exported).find(c.reason), std::string::npos)
            << c.what << ": got \"" << ParseError(image, c.exported) << "\"";
    }
}

class PackageRecordTest : public PackageTest {};

TEST_F(PackageRecordTest, LumivaneRecordIsReadWithoutRunningAnyUnit) {
    TPackageInfo info = ReadPackageInfo("Lumivane");
    EXPECT_EQ(info.Name, "Lumivane");
    EXPECT_EQ(info.Flags, pfPackageModule | pfNeverBuild);
    // Neither restriction is set, so the package is meant for the designer and for running
    // programs alike.
    EXPECT_EQ(info.Flags & (pfDesignOnly | pfRunOnly), 0u);
    EXPECT_EQ(info.Requires, (std::vector<AnsiString>{"VCL35"}));
    EXPECT_NE(info.FileName.find("/libLumivane.so"), std::string::npos) << info.FileName;
    EXPECT_EQ(info.Description, "Ombrix Components for Lumivane Designer: TOpenGL");

    struct Unit {
        const char* name;
        std::uint32_t flags;
        bool procedures;
    };
    // The table is in the order of the record. Opengl is the one unit with procedures, and a
    // single flag stands for all three because it has initialisation, finalisation and
    // registration together.
    const Unit expected[] = {
        {"Sysinit", ufImplicitUnit, false}, {"Windows", ufWeakUnit, false}, {"Messages", ufWeakUnit, false},
        {"Commctrl", ufWeakUnit, false},    {"Imm", ufWeakUnit, false},     {"Winspool", ufWeakUnit, false},
        {"Lumivane", ufPackageUnit, false}, {"Opengl", 0, true},
    };
    // This must stop the test on a mismatch, because the loop indexes Contains by the length of
    // the expected table.
    ASSERT_EQ(info.Contains.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TPackageUnitInfo& u = info.Contains[i];
        EXPECT_EQ(u.Name, expected[i].name) << i;
        EXPECT_EQ(u.Flags, expected[i].flags) << u.Name;
        EXPECT_EQ(u.HasInitialization, expected[i].procedures) << u.Name;
        EXPECT_EQ(u.HasFinalization, expected[i].procedures) << u.Name;
        EXPECT_EQ(u.HasRegister, expected[i].procedures) << u.Name;
    }

    ASSERT_EQ(info.Resources.size(), 3u);
    struct Resource {
        WORD type;
        const char* name;
        std::size_t size;
    };
    // The sizes can be worked out. The bitmap is a 40-byte header, 16 colours of 4 bytes and 24
    // rows of 12 bytes: 40 + 64 + 288 = 392. The description has 48 characters and a terminator at
    // two bytes each: 49 * 2 = 98.
    const Resource resources[] = {{RT_BITMAP, "TOPENGL", 392}, {RT_RCDATA, "DESCRIPTION", 98}, {RT_RCDATA, "PACKAGEOPTIONS", 4}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(info.Resources[i].TypeId, resources[i].type);
        // The type name stays empty here because these types are identified by number.
        EXPECT_EQ(info.Resources[i].TypeName, "");
        EXPECT_EQ(info.Resources[i].Name, resources[i].name);
        EXPECT_EQ(info.Resources[i].Data.size(), resources[i].size) << resources[i].name;
    }
    // The length is passed explicitly because the literal contains zero bytes; without it the
    // string would end after the first byte.
    EXPECT_EQ(info.Resources[2].Data, std::string("\x30\0\0\0", 4));

    // Reading the record must leave no trace: no unit reported, no package loaded and no class
    // registered.
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(FindPackage("Lumivane"), nullptr);
    EXPECT_EQ(GetClass("TOpenGL"), nullptr);
}

TEST_F(PackageRecordTest, LoadedPackageShowsTheSameRecord) {
    HMODULE h = LoadPackage("Lumivane");
    TPackageInfo loaded = GetPackageInfo(h);
    // The package is unloaded before its information is compared, so the strings in loaded must be
    // copies that do not point into the module.
    UnloadPackage(h);
    TPackageInfo read = ReadPackageInfo("Lumivane");
    EXPECT_EQ(loaded.Name, read.Name);
    EXPECT_EQ(loaded.FileName, read.FileName);
    EXPECT_EQ(loaded.Requires, read.Requires);
    ASSERT_EQ(loaded.Contains.size(), read.Contains.size());
    for (std::size_t i = 0; i < read.Contains.size(); ++i) EXPECT_EQ(loaded.Contains[i].Name, read.Contains[i].Name);
}

TEST_F(PackageRecordTest, Vcl35RequiresNothing) {
    TPackageInfo info = ReadPackageInfo("VCL35");
    EXPECT_EQ(info.Name, "VCL35");
    EXPECT_EQ(info.Flags, pfPackageModule | pfNeverBuild);
    EXPECT_TRUE(info.Requires.empty());
    ASSERT_FALSE(info.Contains.empty());
    bool hasClasses = false;
    // One unit called Classes is enough to set hasClasses, whereas the weak flag must be absent
    // from every unit.
    for (const TPackageUnitInfo& u : info.Contains) {
        hasClasses |= u.Name == "Classes";
        EXPECT_FALSE(u.Flags & ufWeakUnit) << u.Name;
    }
    EXPECT_TRUE(hasClasses);
    EXPECT_NE(info.FileName.find("/libVCL35.so"), std::string::npos) << info.FileName;
}

}  // namespace
}  // namespace package_tests
