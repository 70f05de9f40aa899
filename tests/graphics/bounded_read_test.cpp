// Size-capped reading: what a path names and how large it is are judged before a byte is read,
// and a stream gives at most its cap.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "temp_dir.hpp"
#include "util/bounded_read.hpp"
#include "vcl/Classes.hpp"
#include "vcl/Graphics.hpp"

using vcl::util::ReadBoundedFile;
using vcl::util::ReadBoundedStream;

namespace {

void WriteText(const std::string& path, const std::string& s) { std::ofstream(path, std::ios::binary) << s; }

// A stream that never ends: what a device looks like through TStream.
class EndlessStream : public vcl::TStream {
public:
    long Read(void* Buffer, long Count) override {
        std::memset(Buffer, 'z', static_cast<std::size_t>(Count));
        handed += Count;
        return Count;
    }
    long Write(const void*, long) override { return 0; }
    std::int64_t Seek(std::int64_t, vcl::TSeekOrigin) override { return 0; }
    long long handed = 0;
};

TEST(BoundedRead, FilesAreTakenUpToTheirCapAndNothingElseIsRead) {
    bmptest::TempDir dir;
    WriteText(dir.File("ten"), "0123456789");
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);  // no writer: opening it must not wait
    std::filesystem::create_directory(dir.File("folder"));
    struct Case {
        std::string path;
        std::uint64_t cap;
        const char* message;  // empty: read whole
    } cases[] = {
        {dir.File("ten"), 10, ""},
        {dir.File("ten"), 9, "It is 10 bytes, over the 9 bytes cap for a form file"},
        {"/dev/zero", 1 << 20, "It is a character device, not a regular file"},
        {dir.File("fifo"), 1 << 20, "It is a FIFO, not a regular file"},
        {dir.File("folder"), 1 << 20, "It is a folder, not a regular file"},
        {dir.File("absent"), 1 << 20, "No such file or directory"},
    };
    for (const Case& c : cases) {
        if (!*c.message) {
            EXPECT_EQ(ReadBoundedFile(c.path, c.cap, "form file"), "0123456789");
            continue;
        }
        try {
            ReadBoundedFile(c.path, c.cap, "form file");
            ADD_FAILURE() << c.path << " was read";
        } catch (const vcl::EFOpenError& e) {
            EXPECT_EQ(std::string(e.Message()), "Cannot open file \"" + c.path + "\". " + c.message);
        }
    }
}

TEST(BoundedRead, CapsAreNamedInUnits) {
    EXPECT_EQ(vcl::util::DescribeBytes(256u << 20), "256 MiB");
    EXPECT_EQ(vcl::util::DescribeBytes((1025ull << 20)), "1025 MiB");
    EXPECT_EQ(vcl::util::DescribeBytes(4096), "4 KiB");
    EXPECT_EQ(vcl::util::DescribeBytes(1000), "1000 bytes");
}

TEST(BoundedRead, AStreamGivesAtMostItsCapAndOneByteMoreTellsItIsOver) {
    EndlessStream endless;
    try {
        ReadBoundedStream(endless, 100000, "bitmap");
        ADD_FAILURE() << "an endless stream was read to its end";
    } catch (const vcl::EReadError& e) {
        EXPECT_EQ(std::string(e.Message()), "Stream read error: more than the 100000 bytes cap for a bitmap");
    }
    EXPECT_EQ(endless.handed, 100001);
    vcl::TMemoryStream exact;
    exact.WriteBuffer("abc", 3);
    exact.SetPosition(0);
    EXPECT_EQ(ReadBoundedStream(exact, 3, "bitmap"), "abc");
}

// A bitmap file is refused by what it is and by the decoder's own largest file, 1 GiB of 32-bit
// pixels and 1 MiB of headers, before a byte is read: a sparse file just over it, and a device.
TEST(BoundedRead, BitmapFilesOverTheDecodersCapOrNotRegularAreRefusedAtOnce) {
    bmptest::TempDir dir;
    const std::string sparse = dir.File("huge.bmp");
    WriteText(sparse, "BM");
    std::filesystem::resize_file(sparse, (1025ull << 20) + 1);
    vcl::TBitmap b;
    b.SetWidth(3);
    b.SetHeight(2);
    for (const std::string& path : {sparse, std::string("/dev/zero")}) {
        try {
            b.LoadFromFile(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const vcl::EFOpenError& e) {
            const std::string expected = path == sparse ? "It is 1074790401 bytes, over the 1025 MiB cap for a bitmap"
                                                        : "It is a character device, not a regular file";
            EXPECT_EQ(std::string(e.Message()), "Cannot open file \"" + path + "\". " + expected);
        }
        EXPECT_EQ(b.Width(), 3);
        EXPECT_EQ(b.Height(), 2);
    }
}

}  // namespace
