// TPrinter and its device context on the PDF file printer: what GetDeviceCaps reports, where
// StretchDIBits puts a DIB, the document lifecycle and its errors, and the default printer when no
// spooler answers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "print_test_support.hpp"
#include "vcl/Graphics.hpp"
#include "vcl/Printers.hpp"
#include "vcl/Windows.hpp"

using namespace vcl;
using namespace printtest;

namespace {

// Prints small documents to a PDF in a private folder and judges them by that file: pages are
// rendered at 60 dpi and sampled at chosen pixels, while pdfinfo and pdfimages give title, page
// size and stored images. The fixture hides the machine's spooler before its printer is built,
// then selects the file printer. A test opens a document, draws through the device context or the
// canvas, and closes it; the PDF is read after EndDoc or Abort, not while the document is open.
// The page below is 8 x 11 inches: 4800 / 600 by 6600 / 600.
constexpr int kDpi = 600, kPageW = 4800, kPageH = 6600;

// Points CUPS_SERVER at a socket nobody listens on for the test's lifetime, so the file printer is
// the only printer whatever this machine has.
class NoSpooler {
public:
    NoSpooler() {
        const char* s = std::getenv("CUPS_SERVER");
        had_ = s != nullptr;
        // Copied before setenv runs, because changing the variable may invalidate the pointer
        // getenv returned.
        saved_ = s ? s : "";
        setenv("CUPS_SERVER", dir_.File("none.sock").c_str(), 1);
    }
    // The body runs before dir_ is destroyed, so CUPS_SERVER no longer names a path in that folder
    // when the folder goes.
    ~NoSpooler() {
        if (had_) setenv("CUPS_SERVER", saved_.c_str(), 1);
        else unsetenv("CUPS_SERVER");
    }

private:
    TempDir dir_{"nocups"};
    // Keeps an unset variable apart from one set to an empty text; saved_ is empty in both cases,
    // but only the first is undone with unsetenv.
    bool had_ = false;
    std::string saved_;
};

// Member order matters: noSpooler_ comes before printer_, so CUPS_SERVER is already redirected
// when the TPrinter is constructed and is restored only after it is destroyed. pdf_ is built from
// dir_, which must stay above it.
class FilePrinterTPrinter : public ::testing::Test {
protected:
    // Index -1 asks for the default printer. With no spooler answering, that is the file printer,
    // which has just been given its target and page.
    void SetUp() override {
        printer_.SetFilePrinter({pdf_, kDpi, kDpi, kPageW, kPageH});
        printer_.SetPrinterIndex(-1);
    }
    NoSpooler noSpooler_;
    TempDir dir_;
    std::string pdf_ = dir_.File("out.pdf");
    TPrinter printer_;
};

BITMAPINFO InfoFor(const TestDib& d) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = d.width;
    // The sign of biHeight carries the row order: a top-down picture 100 rows high gets -100.
    bmi.bmiHeader.biHeight = d.topDown ? -d.height : d.height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = static_cast<WORD>(d.bitCount);
    bmi.bmiHeader.biCompression = BI_RGB;
    return bmi;
}

TEST_F(FilePrinterTPrinter, WithoutASpoolerTheFilePrinterIsTheOnlyPrinterAndTheDefault) {
    ASSERT_EQ(printer_.Printers().size(), 1u);
    EXPECT_EQ(printer_.Printers()[0], "PDF File");
    EXPECT_EQ(printer_.PrinterIndex(), 0);
    EXPECT_EQ(printer_.FilePrinterIndex(), 0);
    // Index 0 is the only entry and -1 stands for the default, as SetUp uses it, so 1 and -2 are
    // the nearest values out of range.
    EXPECT_THROW(printer_.SetPrinterIndex(1), EPrinter);
    EXPECT_THROW(printer_.SetPrinterIndex(-2), EPrinter);
}

TEST_F(FilePrinterTPrinter, DeviceCapsGiveTheResolutionAndThePageInDots) {
    HDC dc = printer_.Handle();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), kDpi);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), kDpi);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), kPageW);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), kPageH);
    EXPECT_EQ(printer_.PageWidth(), kPageW);
    EXPECT_EQ(printer_.PageHeight(), kPageH);

    // A new page set-up reaches the same device context.
    printer_.SetFilePrinter({pdf_, 300, 150, 2550, 1650});
    // dc was taken before the set-up changed and is not fetched again, so it has to report the new
    // values itself. Unequal numbers for x and y would show swapped axes.
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 150);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2550);
    EXPECT_EQ(printer_.PageHeight(), 1650);
    EXPECT_EQ(printer_.Handle(), dc);
    EXPECT_THROW(printer_.SetFilePrinter({pdf_, 0, 300, 100, 100}), EPrinter);
}

struct StretchCase {
    const char* name;
    int bitCount;
    bool topDown;
    // Counted in pixels of the 200 x 100 test picture.
    int sx, sy, sw, sh;          // source rectangle, as StretchDIBits takes it
    // Multiples of ten, so that the edges fall on whole pixels of the 60 dpi rendering.
    int dw, dh;                  // destination size at (0, 0), in dots
    // A quarter shows one colour at both corners: source (0, 0, 100, 50) is the bottom-left
    // quadrant of a bottom-up picture but the top-left one of a top-down picture.
    std::uint32_t topLeft, bottomRight;  // what the printed rectangle shows at its corners
};
// Found by GoogleTest through the argument's namespace; failures then show the case name instead
// of the raw bytes of the struct.
void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class PrinterStretchDIBits : public FilePrinterTPrinter, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(PrinterStretchDIBits, PlacesTheSourceRectangleAtTheDestination) {
    const StretchCase& c = GetParam();
    TestDib dib = QuadrantDib(200, 100, c.bitCount, c.topDown);
    BITMAPINFO bmi = InfoFor(dib);
    printer_.BeginDoc();
    // The result counts source rows, not printed ones: 100 when a 200 x 100 source is stretched
    // over 2000 x 1000 dots.
    EXPECT_EQ(StretchDIBits(printer_.Handle(), 0, 0, c.dw, c.dh, c.sx, c.sy, c.sw, c.sh, dib.bits.data(), &bmi,
                            DIB_RGB_COLORS, SRCCOPY),
              c.sh);
    printer_.EndDoc();

    TempDir work;
    Raster page = RenderPage(pdf_, 60, 1, work.Path());  // ten dots a pixel
    ASSERT_EQ(page.width, kPageW / 10);
    // For 2000 x 1000 dots w is 200 and h is 100: the samples at (2, 2) and (197, 97) lie inside
    // the picture, those at (202, 50) and (100, 102) just outside. The small margins keep blended
    // edge pixels out of the comparison.
    int w = c.dw / 10, h = c.dh / 10;
    EXPECT_TRUE(Near(page.At(2, 2), c.topLeft)) << Hex(page.At(2, 2));
    EXPECT_TRUE(Near(page.At(w - 3, h - 3), c.bottomRight)) << Hex(page.At(w - 3, h - 3));
    EXPECT_TRUE(Near(page.At(w + 2, h / 2), 0xFFFFFF)) << Hex(page.At(w + 2, h / 2));
    EXPECT_TRUE(Near(page.At(w / 2, h + 2), 0xFFFFFF)) << Hex(page.At(w / 2, h + 2));
}

// A bottom-up DIB's source origin is its lower-left corner, a top-down one's its upper-left.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterStretchDIBits,
    ::testing::Values(
        StretchCase{"WholeBottomUp24", 24, false, 0, 0, 200, 100, 2000, 1000, kTopLeft, kBottomRight},
        StretchCase{"WholeTopDown32", 32, true, 0, 0, 200, 100, 4000, 2000, kTopLeft, kBottomRight},
        StretchCase{"OriginQuarterBottomUp", 24, false, 0, 0, 100, 50, 1000, 500, kBottomLeft, kBottomLeft},
        StretchCase{"OriginQuarterTopDown", 32, true, 0, 0, 100, 50, 1000, 500, kTopLeft, kTopLeft},
        StretchCase{"UpperRightQuarterBottomUp", 24, false, 100, 50, 100, 50, 1000, 500, kTopRight, kTopRight}),
    [](const ::testing::TestParamInfo<StretchCase>& i) { return std::string(i.param.name); });

TEST_F(FilePrinterTPrinter, StretchDIBitsDrawsNothingItCannot) {
    TestDib dib = QuadrantDib(20, 10, 24, false);
    BITMAPINFO bmi = InfoFor(dib);
    HDC dc = printer_.Handle();
    // Not printing: there is no page.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 20, 10, 0, 0, 20, 10, dib.bits.data(), &bmi, DIB_RGB_COLORS, SRCCOPY), 0);
    // A page is open from here on, so a 0 below comes from the one argument that differs from a
    // drawable call.
    printer_.BeginDoc();
    BITMAPINFO eightBit = bmi;
    eightBit.bmiHeader.biBitCount = 8;
    BITMAPINFO rle = bmi;
    rle.bmiHeader.biCompression = BI_RLE8;
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 20, 10, 0, 0, 20, 10, dib.bits.data(), &eightBit, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 20, 10, 0, 0, 20, 10, dib.bits.data(), &rle, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 20, 10, 0, 0, 20, 10, dib.bits.data(), &bmi, DIB_PAL_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 20, 10, 0, 0, 20, 10, dib.bits.data(), &bmi, DIB_RGB_COLORS, SRCINVERT), 0);
    // Source columns 5 to 24 run past a picture 20 wide; the whole call is refused, not clipped.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 20, 10, 5, 0, 20, 10, dib.bits.data(), &bmi, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 20, 10, 0, 0, 20, 10, nullptr, &bmi, DIB_RGB_COLORS, SRCCOPY), 0);
    printer_.EndDoc();
    EXPECT_EQ(ListImages(pdf_).size(), 0u);
}

TEST_F(FilePrinterTPrinter, TheCanvasDrawsOnThePageThroughThePrintersDeviceContext) {
    TCanvas* canvas = printer_.Canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Handle(), printer_.Handle());
    printer_.BeginDoc();
    // Both the canvas and its handle stay the same across BeginDoc, so a pointer taken earlier can
    // be kept.
    EXPECT_EQ(printer_.Canvas(), canvas);
    EXPECT_EQ(canvas->Handle(), printer_.Handle());
    // Blue is 0x40, green 0xC0 and red 0x20, which Near below expects in the opposite order, as
    // 0x20C040.
    canvas->Brush()->SetColor(static_cast<TColor>(0x0040C020));  // 0x00BBGGRR
    // At ten dots a pixel this covers x 100 to 200 and y 50 to 150. Of the samples, (150, 100) is
    // inside, (95, 100) left of it and (150, 155) below it.
    canvas->FillRect(Rect(1000, 500, 2000, 1500));
    printer_.EndDoc();

    TempDir work;
    Raster page = RenderPage(pdf_, 60, 1, work.Path());
    EXPECT_TRUE(Near(page.At(150, 100), 0x20C040)) << Hex(page.At(150, 100));
    EXPECT_TRUE(Near(page.At(95, 100), 0xFFFFFF)) << Hex(page.At(95, 100));
    EXPECT_TRUE(Near(page.At(150, 155), 0xFFFFFF)) << Hex(page.At(150, 155));
}

TEST_F(FilePrinterTPrinter, ADocumentHasItsTitleAndItsPages) {
    printer_.SetTitle("Three pages");
    EXPECT_FALSE(printer_.Printing());
    // 0 while no document is open. BeginDoc opens page 1 itself, so two NewPage calls make three
    // pages.
    EXPECT_EQ(printer_.PageNumber(), 0);
    printer_.BeginDoc();
    EXPECT_TRUE(printer_.Printing());
    EXPECT_EQ(printer_.PageNumber(), 1);
    printer_.NewPage();
    printer_.NewPage();
    EXPECT_EQ(printer_.PageNumber(), 3);
    printer_.EndDoc();
    EXPECT_FALSE(printer_.Printing());
    EXPECT_FALSE(printer_.Aborted());

    PdfInfo info = ReadPdfInfo(pdf_);
    EXPECT_EQ(info.pages, 3) << info.raw;
    EXPECT_EQ(info.title, "Three pages");
    // Points are 1/72 inch: 4800 / 600 * 72 = 576 and 6600 / 600 * 72 = 792.
    EXPECT_DOUBLE_EQ(info.widthPt, 576);
    EXPECT_DOUBLE_EQ(info.heightPt, 792);
}

TEST_F(FilePrinterTPrinter, OutOfOrderCallsRaiseEPrinter) {
    EXPECT_THROW(printer_.EndDoc(), EPrinter);
    EXPECT_THROW(printer_.NewPage(), EPrinter);
    EXPECT_THROW(printer_.Abort(), EPrinter);
    printer_.BeginDoc();
    EXPECT_THROW(printer_.BeginDoc(), EPrinter);
    // Refused even though 0 is the index already selected.
    EXPECT_THROW(printer_.SetPrinterIndex(0), EPrinter);
    EXPECT_THROW(printer_.SetFilePrinter({pdf_, 300, 300, 100, 100}), EPrinter);
    // The refused calls leave the open document as it was, so EndDoc can still close it.
    EXPECT_TRUE(printer_.Printing());
    printer_.EndDoc();
}

TEST_F(FilePrinterTPrinter, AbortDeliversNothing) {
    { std::ofstream(pdf_) << "old"; }
    TestDib dib = QuadrantDib(20, 10, 24, false);
    BITMAPINFO bmi = InfoFor(dib);
    printer_.BeginDoc();
    HDC dc = printer_.Handle();
    StretchDIBits(dc, 0, 0, 200, 100, 0, 0, 20, 10, dib.bits.data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
    printer_.Abort();
    EXPECT_TRUE(printer_.Aborted());
    EXPECT_FALSE(printer_.Printing());
    // The handle outlives the document, but without a page it draws nothing.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 200, 100, 0, 0, 20, 10, dib.bits.data(), &bmi, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(ReadFile(pdf_), "old");
    // No partly written file is left beside the old one.
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"out.pdf"});

    // The next document starts afresh.
    printer_.BeginDoc();
    EXPECT_FALSE(printer_.Aborted());
    printer_.EndDoc();
    EXPECT_EQ(ReadPdfInfo(pdf_).pages, 1);
}

TEST_F(FilePrinterTPrinter, AFileThatCannotBeWrittenRaisesEPrinterAndLeavesThePrinterIdle) {
    std::string missing = dir_.File("missing/out.pdf");
    printer_.SetFilePrinter({missing, kDpi, kDpi, kPageW, kPageH});
    try {
        // An unusable target is reported here, before anything is drawn.
        printer_.BeginDoc();
        FAIL() << "BeginDoc raised nothing";
    } catch (const EPrinter& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(printer_.Printing());

    // Written at the end: the target turned into a folder while the document was drawn.
    printer_.SetFilePrinter({pdf_, kDpi, kDpi, kPageW, kPageH});
    printer_.BeginDoc();
    // This would throw if a plain file already stood at pdf_, so it also shows that the open
    // document is not yet under its final name.
    std::filesystem::create_directory(pdf_);
    EXPECT_THROW(printer_.EndDoc(), EPrinter);
    EXPECT_FALSE(printer_.Printing());
    // The one entry is the folder just made; the failed EndDoc leaves no other file behind.
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"out.pdf"});
}

TEST(PrinterObject, IsCreatedOnFirstUseAndCanBeReplaced) {
    NoSpooler noSpooler;
    TPrinter* first = Printer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Printer(), first);
    EXPECT_STREQ(first->ClassName().c_str(), "TPrinter");

    auto* mine = new TPrinter;
    // SetPrinter hands back the object it replaces and does not delete it, so the caller has to
    // keep or free it.
    EXPECT_EQ(SetPrinter(mine), first);
    EXPECT_EQ(Printer(), mine);
    EXPECT_EQ(SetPrinter(first), mine);
    // Deleted only after first is installed again; otherwise Printer() would return a dangling
    // pointer.
    delete mine;
    EXPECT_EQ(Printer(), first);
}

}  // namespace
