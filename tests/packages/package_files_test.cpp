// Package files the dynamic linker must never map: a truncated copy of the real package (which,
// mapped, ends the process with SIGBUS when a page past the end is touched), a device, a FIFO and
// a file over the package cap. Each is refused before mapping, by LoadPackage and by
// ReadPackageInfo alike, naming the file and the reason, and nothing is loaded.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <vcl/SysUtils.hpp>

#include "package_fixture.hpp"

namespace package_tests {
namespace {

using namespace vcl;

const std::string kRealPackage = LUMIVANE_BINARY_DIR "/package/libLumivane.so";

// The first `bytes` bytes of the real package, as a file of its own.
std::string TruncatedCopy(std::uintmax_t bytes) {
    const std::string copy = ScratchFolder() + "/libCut" + std::to_string(bytes) + ".so";
    const std::string whole = ReadFile(kRealPackage);
    std::ofstream(copy, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(std::min<std::uintmax_t>(bytes, whole.size())));
    return copy;
}

class PackageFileTest : public PackageTest {};

TEST_F(PackageFileTest, ATruncatedPackageIsRefusedBeforeItIsMapped) {
    const std::uintmax_t whole = std::filesystem::file_size(kRealPackage);
    ASSERT_GT(whole, 40000u);
    struct Case {
        std::uintmax_t bytes;
        const char* names;  // what the reason points at
    } cases[] = {
        {40, "its ELF header ends at byte 64"},
        {100, "its program header table"},
        {5000, "its segment 0 (LOAD)"},  // inside the first loadable segment
        {30000, "its segment"},   // further into the loadable segments
        {whole - 1, "its section header table"},  // the table closes the file
    };
    for (const Case& c : cases) {
        const std::string file = TruncatedCopy(c.bytes);
        const std::string expected = "truncated package: the file is " + std::to_string(c.bytes) + " bytes, but " + c.names;
        for (bool load : {true, false}) {
            try {
                if (load) LoadPackage(file);
                else ReadPackageInfo(file);
                ADD_FAILURE() << file << " was taken";
            } catch (const EPackageError& e) {
                EXPECT_NE(e.Message().find("Package '" + file + "': "), std::string::npos) << e.Message();
                EXPECT_NE(e.Message().find(expected), std::string::npos) << e.Message();
            }
            EXPECT_FALSE(IsMapped(file)) << file;
            EXPECT_EQ(GetLoadedPackages(), loadedBefore) << file;
        }
    }
    // The whole file is a package like any other.
    const std::string full = TruncatedCopy(whole);
    EXPECT_EQ(ReadPackageInfo(full).Name, "Lumivane");
}

TEST_F(PackageFileTest, ADeviceAFifoOrAFileOverTheCapIsNoPackage) {
    const std::string fifo = ScratchFolder() + "/libFifo.so";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = ScratchFolder() + "/libHuge.so";
    std::ofstream(huge) << "\x7f" "ELF";
    std::filesystem::resize_file(huge, (256u << 20) + 1);
    struct Case {
        std::string file;
        const char* reason;
    } cases[] = {
        {"/dev/zero", "the file is a character device, not a regular file"},
        {fifo, "the file is a FIFO, not a regular file"},
        {huge, "the file is 268435457 bytes, over the 256 MiB cap for a package"},
    };
    for (const Case& c : cases) {
        try {
            LoadPackage(c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const EPackageError& e) {
            EXPECT_EQ(std::string(e.Message()), "Package '" + c.file + "': " + c.reason);
        }
        EXPECT_EQ(GetLoadedPackages(), loadedBefore) << c.file;
    }
    std::filesystem::remove(fifo);
    std::filesystem::remove(huge);
}

// A loaded package whose file is then cut to nothing (as a rebuild in place does) keeps running:
// its code and its relocated data no longer come from the file. Mapped from the file, the
// finalisation below would touch pages the truncation dropped, and die by SIGBUS.
TEST_F(PackageFileTest, APackageKeepsWorkingWhenItsFileIsTruncatedUnderIt) {
    const std::string copy = ScratchFolder() + "/libParentCopy.so";
    std::filesystem::copy_file(TestModulePath("Parent"), copy, std::filesystem::copy_options::overwrite_existing);
    HMODULE h = LoadPackage(copy);
    EXPECT_EQ(UnitLog(), "+ParentA\n+Parent\n");
    std::filesystem::resize_file(copy, 0);
    EXPECT_EQ(GetPackageInfo(h).Name, "Parent");
    UnloadPackage(h);
    EXPECT_EQ(UnitLog(), "+ParentA\n+Parent\n-Parent\n-ParentA\n");
    EXPECT_EQ(GetLoadedPackages(), loadedBefore);
    std::filesystem::remove(copy);
}

}  // namespace
}  // namespace package_tests
