// The print engine on the PDF file printer: pages drawn in printer dots, pictures embedded at their
// own resolution, the file written atomically, failures reported as EPrinter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "print/file_printer.hpp"
#include "print/print_job.hpp"
#include "print_test_support.hpp"
#include "vcl/System.hpp"

using namespace vcl::print;
using namespace printtest;

namespace {

// 8 x 11 inches at 600 dpi.
constexpr int kDpi = 600, kPageW = 4800, kPageH = 6600;
// Rendering at 60 dpi makes one raster pixel ten printer dots.
constexpr int kRenderDpi = 60, kDotsPerPixel = kDpi / kRenderDpi;

// Asks for the same resolution across and down. The page starts out printable to its edges, so dot
// (0, 0) is the sheet's corner unless a test changes the margins on the returned destination.
Destination FilePrinter(const std::string& path) {
    return MakeFileDestination({path, kDpi, kDpi, kPageW, kPageH});
}

// Source sizes are in picture pixels, destination sizes in printer dots. Keep the destination
// sizes multiples of ten, so that the picture's edges fall on whole pixels of the 60 dpi
// rendering.
struct PlacementCase {
    const char* name;
    int bitCount;
    bool topDown;
    int srcW, srcH;
    int destW, destH;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class FilePrinterPlacement : public ::testing::TestWithParam<PlacementCase> {};

// Checks each case twice: the image stored in the PDF keeps the source size, and the rendered page
// shows it at the destination size.
TEST_P(FilePrinterPlacement, PictureLandsTopLeftAtTheDestinationSize) {
    const PlacementCase& c = GetParam();
    TempDir dir;
    std::string pdf = dir.File("page.pdf");
    TestDib dib = QuadrantDib(c.srcW, c.srcH, c.bitCount, c.topDown);
    {
        // The inner block destroys the job before the PDF is read.
        PrintJob job(FilePrinter(pdf), "Quadrants");
        ASSERT_TRUE(job.Document().DrawImage(dib.Format(), dib.bits.data(), 0, 0, c.srcW, c.srcH, 0, 0, c.destW, c.destH));
        job.End();
    }

    PdfInfo info = ReadPdfInfo(pdf);
    ASSERT_TRUE(info.ok) << info.raw;
    EXPECT_EQ(info.pages, 1);
    // PDF points are 72 to the inch: 4800 dots / 600 dpi * 72 = 576.
    EXPECT_DOUBLE_EQ(info.widthPt, 576);   // 8 in
    EXPECT_DOUBLE_EQ(info.heightPt, 792);  // 11 in
    EXPECT_EQ(info.title, "Quadrants");

    // Stored once, at the picture's own pixel size, not resampled to the printer's resolution.
    std::vector<StoredImage> images = ListImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width, c.srcW);
    EXPECT_EQ(images[0].height, c.srcH);
    EXPECT_EQ(images[0].encoding, "image");  // Flate-compressed pixels
    EXPECT_EQ(images[0].interpolate, "no");

    Raster page = RenderPage(pdf, kRenderDpi, 1, dir.Path());
    // The probes below index into this raster, so a wrong size stops the test here. It should be
    // 480 x 660 pixels.
    ASSERT_EQ(page.width, kPageW / kDotsPerPixel);
    ASSERT_EQ(page.height, kPageH / kDotsPerPixel);
    // The picture's size in raster pixels: 400 x 300 dots become 40 x 30, which puts the quarter
    // probes at (10, 7), (30, 7), (10, 22) and (30, 22).
    int w = c.destW / kDotsPerPixel, h = c.destH / kDotsPerPixel;
    struct Probe { int x, y; std::uint32_t colour; };
    // One probe in the middle of each quadrant catches a flipped or mirrored picture. The last two
    // sit one pixel in from opposite corners and catch a shifted or undersized one, while avoiding
    // the edge pixels, where rendering may blend colours.
    const Probe probes[] = {
        {w / 4, h / 4, kTopLeft},          {w * 3 / 4, h / 4, kTopRight},
        {w / 4, h * 3 / 4, kBottomLeft},   {w * 3 / 4, h * 3 / 4, kBottomRight},
        {1, 1, kTopLeft},                  {w - 2, h - 2, kBottomRight},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(page.At(p.x, p.y), p.colour)) << "inside at " << p.x << "," << p.y << ": " << Hex(page.At(p.x, p.y));
    // Outside the rectangle the page stays white: right of it, below it, and far away.
    const Probe outside[] = {{w + 2, h / 2, 0xFFFFFF}, {w / 2, h + 2, 0xFFFFFF}, {w + 2, h + 2, 0xFFFFFF},
                             {page.width - 2, page.height - 2, 0xFFFFFF}};
    for (const Probe& p : outside) {
        // A picture that fills the page in one direction has no outside there: at 4800 dots wide,
        // w + 2 is 482 on a raster of 480.
        if (p.x >= page.width || p.y >= page.height) continue;
        EXPECT_TRUE(Near(page.At(p.x, p.y), p.colour)) << "outside at " << p.x << "," << p.y << ": " << Hex(page.At(p.x, p.y));
    }
}

// The cases mix both pixel depths and both row orders with equal, enlarged and reduced sizes. A
// 24-bit row of 101 pixels takes 303 bytes, so it needs padding to reach the four-byte boundary of
// a DIB row. The generator's strings become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilePrinterPlacement,
    ::testing::Values(PlacementCase{"Bgr24BottomUpSameSize", 24, false, 400, 300, 400, 300},
                      PlacementCase{"Bgrx32TopDownFitToWidth", 32, true, 400, 300, 4800, 3600},
                      PlacementCase{"Bgr24BottomUpFitToHeight", 24, false, 200, 400, 3300, 6600},
                      PlacementCase{"Bgr24PaddedRowsEnlarged", 24, true, 101, 75, 1010, 750},
                      PlacementCase{"Bgrx32BottomUpShrunk", 32, false, 640, 480, 320, 240}),
    [](const ::testing::TestParamInfo<PlacementCase>& i) { return std::string(i.param.name); });

TEST(FilePrinter, TheOriginIsThePrintableAreasCorner) {
    TempDir dir;
    std::string pdf = dir.File("margins.pdf");
    // A sheet with half an inch on the left and an inch at the top that the printer cannot reach.
    Destination d = FilePrinter(pdf);
    d.page.printableLeft = 300;
    d.page.printableTop = 600;
    // Takes the same margin off the far side: 4800 - 600 leaves 300 dots on the right, and the
    // height below leaves 600 at the bottom.
    d.page.printableWidth = kPageW - 600;
    d.page.printableHeight = kPageH - 1200;
    TestDib dib = QuadrantDib(40, 30, 24, false);
    {
        PrintJob job(d, "Margins");
        job.Document().DrawImage(dib.Format(), dib.bits.data(), 0, 0, 40, 30, 0, 0, 400, 300);
        job.End();
    }
    EXPECT_DOUBLE_EQ(ReadPdfInfo(pdf).widthPt, 576);  // the PDF page is the whole sheet
    Raster page = RenderPage(pdf, kRenderDpi, 1, dir.Path());
    // The margins of 300 and 600 dots put the picture's corner at pixel (30, 60), and it covers 40
    // x 30 pixels. The four probes lie two pixels either side of its top left and bottom right
    // corners.
    EXPECT_TRUE(Near(page.At(28, 58), 0xFFFFFF)) << Hex(page.At(28, 58));
    EXPECT_TRUE(Near(page.At(32, 62), kTopLeft)) << Hex(page.At(32, 62));
    EXPECT_TRUE(Near(page.At(30 + 38, 60 + 28), kBottomRight)) << Hex(page.At(68, 88));
    EXPECT_TRUE(Near(page.At(30 + 42, 60 + 32), 0xFFFFFF)) << Hex(page.At(72, 92));
}

TEST(FilePrinter, PdfIsAboutAsLargeAsTheCompressedPicture) {
    TempDir dir;
    // A smooth picture that compresses well, so a second copy or an uncompressed one would show.
    constexpr int W = 640, H = 480;
    TestDib dib{W, H, 32, true, {}};
    dib.bits.resize(dib.Stride() * H);
    std::string rgb;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::uint8_t r = x * 255 / W, g = y * 255 / H, b = (x + y) & 0x3F;
            // The picture is top-down, so row y starts at Stride() * y.
            std::uint8_t* p = &dib.bits[dib.Stride() * y + x * 4];
            // DIB pixels are stored blue, green, red. The fourth byte keeps the zero from resize,
            // and the reference string takes the same pixels as red, green, blue without it.
            p[0] = b, p[1] = g, p[2] = r;
            rgb += static_cast<char>(r), rgb += static_cast<char>(g), rgb += static_cast<char>(b);
        }
    std::string pdf = dir.File("size.pdf");
    {
        PrintJob job(FilePrinter(pdf), "Size");
        ASSERT_TRUE(job.Document().DrawImage(dib.Format(), dib.bits.data(), 0, 0, W, H, 0, 0, W * 4, H * 4));
        job.End();
    }
    {
        // The stream's block closes and flushes the file before the Python process reads it.
        std::ofstream raw(dir.File("pixels.rgb"), std::ios::binary);
        raw << rgb;
    }
    CommandResult z = RunCommand("/usr/bin/python3 -c 'import sys, zlib; print(len(zlib.compress(open(sys.argv[1], \"rb\").read())))' " +
                          Quote(dir.File("pixels.rgb")));
    ASSERT_EQ(z.status, 0) << z.output;
    double compressed = std::stod(z.output);
    auto size = static_cast<double>(std::filesystem::file_size(pdf));
    // The tenth on top leaves room for the PDF's own structure, far less than a second copy of the
    // pixels would need.
    EXPECT_LT(size, 1.1 * compressed) << "PDF " << size << " bytes, zlib of the pixels " << compressed;
    EXPECT_EQ(ListImages(pdf).size(), 1u);
}

TEST(FilePrinter, EveryNewPageIsAPageOfTheSameDocument) {
    TempDir dir;
    std::string pdf = dir.File("pages.pdf");
    TestDib dib = QuadrantDib(40, 30, 24, false);
    {
        PrintJob job(FilePrinter(pdf), "Pages");
        job.Document().DrawImage(dib.Format(), dib.bits.data(), 0, 0, 40, 30, 0, 0, 400, 300);
        job.Document().NewPage();
        job.Document().NewPage();  // an empty page is still a page
        job.Document().DrawImage(dib.Format(), dib.bits.data(), 0, 0, 40, 30, 1000, 1000, 400, 300);
        // The job opens with its first page, so two NewPage calls make three.
        EXPECT_EQ(job.Document().PageCount(), 3);
        job.End();
    }
    PdfInfo info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 3) << info.raw;
    Raster empty = RenderPage(pdf, kRenderDpi, 2, dir.Path());
    ASSERT_GT(empty.width, 0);
    // Pixel (20, 15) is the middle of the first page's picture, so it would show if drawing
    // carried over to a later page.
    EXPECT_TRUE(Near(empty.At(20, 15), 0xFFFFFF));
    Raster third = RenderPage(pdf, kRenderDpi, 3, dir.Path());
    // An offset of 1000 dots is 100 pixels, and five more lands inside the top left quadrant.
    EXPECT_TRUE(Near(third.At(100 + 5, 100 + 5), kTopLeft)) << Hex(third.At(105, 105));
    EXPECT_TRUE(Near(third.At(20, 15), 0xFFFFFF));
}

TEST(FilePrinter, AbortLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    std::string pdf = dir.File("kept.pdf");
    { std::ofstream(pdf) << "previous contents"; }
    TestDib dib = QuadrantDib(40, 30, 24, false);
    {
        PrintJob job(FilePrinter(pdf), "Aborted");
        job.Document().DrawImage(dib.Format(), dib.bits.data(), 0, 0, 40, 30, 0, 0, 400, 300);
        job.Abort();
    }
    {
        // Destroying a job that was never ended must act like Abort.
        PrintJob job(FilePrinter(pdf), "Dropped without End");
        job.Document().DrawImage(dib.Format(), dib.bits.data(), 0, 0, 40, 30, 0, 0, 400, 300);
    }
    EXPECT_EQ(ReadFile(pdf), "previous contents");
    // The exact listing also proves that no temporary file stayed beside the old one.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept.pdf"});
}

TEST(FilePrinter, ReplacesAnExistingFileWhole) {
    TempDir dir;
    std::string pdf = dir.File("out.pdf");
    { std::ofstream(pdf) << std::string(100000, 'x'); }
    {
        PrintJob job(FilePrinter(pdf), "Replaced");
        // Nothing was drawn, yet the document still has its one page.
        job.End();
    }
    EXPECT_EQ(ReadPdfInfo(pdf).pages, 1);
    // Searching backwards from position 0 can match only at the very start of the file.
    EXPECT_EQ(ReadFile(pdf).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.pdf"});
}

// The flag tells whether the constructor raises or the job starts and End raises.
struct UnwritableCase {
    const char* name;
    const char* relativePath;  // under the test's folder
    bool makeDirectory;        // the path names an existing folder
    const char* reason;
    bool failsAtStart;
};
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class FilePrinterUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(FilePrinterUnwritable, RaisesEPrinterNamingThePrinterThePathAndTheReason) {
    const UnwritableCase& c = GetParam();
    TempDir dir;
    std::string path = dir.File(c.relativePath);
    if (c.makeDirectory) std::filesystem::create_directory(path);
    std::string message;
    bool started = false;
    try {
        PrintJob job(FilePrinter(path), "Nowhere");
        // Reached only when the constructor returned, which tells the two moments of failure
        // apart.
        started = true;
        job.End();
        FAIL() << "no EPrinter";
    } catch (const vcl::EPrinter& e) {
        message = e.what();
    }
    EXPECT_EQ(started, !c.failsAtStart);
    EXPECT_NE(message.find("\"PDF File\""), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    // Nothing is left behind but what was there.
    std::vector<std::string> expected;
    if (c.makeDirectory) expected.push_back(c.relativePath);
    EXPECT_EQ(dir.Entries(), expected);
}

// A missing folder is noticed as the job starts. A path that names a folder is noticed only at
// End.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilePrinterUnwritable,
    ::testing::Values(UnwritableCase{"MissingFolder", "no-such-folder/out.pdf", false, "No such file or directory", true},
                      UnwritableCase{"PathIsAFolder", "a-folder", true, "Is a directory", false}),
    [](const ::testing::TestParamInfo<UnwritableCase>& i) { return std::string(i.param.name); });

TEST(FilePrinter, OutputPathComesFromTheEnvironmentElseTheCurrentFolder) {
    const char* saved = std::getenv(kFilePrinterPathVariable);
    // Copied before the first setenv, which may invalidate the pointer getenv returned.
    std::string keep = saved ? saved : "";
    setenv(kFilePrinterPathVariable, "/tmp/somewhere/else.pdf", 1);
    EXPECT_EQ(DefaultFilePrinterSettings().outputPath, "/tmp/somewhere/else.pdf");
    // An empty value counts as unset and gives the default name.
    setenv(kFilePrinterPathVariable, "", 1);
    EXPECT_EQ(DefaultFilePrinterSettings().outputPath, "lumivane-print.pdf");
    unsetenv(kFilePrinterPathVariable);
    FilePrinterSettings s = DefaultFilePrinterSettings();
    EXPECT_EQ(s.outputPath, "lumivane-print.pdf");
    EXPECT_EQ(s.dpiX, 300);
    EXPECT_GT(s.pageWidthDots, 2000);
    // A variable that was unset at first needs no restoring, since the unsetenv above left it so.
    // The checks are EXPECTs, which do not return early, so a failed one still reaches this line.
    if (saved) setenv(kFilePrinterPathVariable, keep.c_str(), 1);
}

}  // namespace
