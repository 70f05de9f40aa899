// Print: the three scalings, the page that comes out of the file printer and of a real CUPS
// spooler, and which failures reach the caller.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <vcl/Printers.hpp>

#include "paint/paint_fixture.hpp"
#include "test_spooler.hpp"
#include "support/allocation_counter.hpp"

namespace fs = std::filesystem;
using namespace printtest;

namespace {

using A = TOpenGLAccess;

struct ScaleCase {
    TGLPrintScale scale;
    int srcW, srcH, pageW, pageH;
    int ppi;  // the control's PixelsPerInch
    bool drawn;
    int destW, destH;
};

TEST(PrintScaling, TableOfCases) {
    const ScaleCase cases[] = {
        {ps_NONE, 400, 300, 4800, 6600, 96, true, 400, 300},
        {ps_PRINT_TO_FIT, 400, 300, 4800, 6600, 96, true, 4800, 3600},
        {ps_PRINT_TO_FIT, 300, 400, 4800, 6600, 96, true, 4800, 6400},
        {ps_PRINT_TO_FIT, 200, 400, 4800, 6600, 96, true, 3300, 6600},
        {ps_PRINT_TO_FIT, 300, 400, 4950, 6601, 96, true, 4950, 6600},  // a tie fits to the width
        {ps_PRINT_TO_FIT, 300, 400, 4951, 6601, 96, true, 4950, 6601},
        {ps_PRINT_TO_FIT, 0, 400, 4800, 6600, 96, true, 0, 6600},       // width 0 divides by nothing
        {ps_PRINT_TO_FIT, 400, 0, 4800, 6600, 96, false, 0, 0},         // height 0 cannot be fitted
        {ps_PRINT_TO_FIT, 60000, 40000, 60000, 80000, 96, true, 60000, 40000},  // no 32-bit overflow
        {ps_PROPORTIONAL, 400, 300, 4800, 6600, 96, true, 400, 300},
        {ps_PROPORTIONAL, 400, 300, 4800, 6600, 48, true, 800, 600},
        {ps_PROPORTIONAL, 100, 100, 4800, 6600, 72, true, 133, 133},
        {ps_PROPORTIONAL, 100000, 100000, 4800, 6600, 36, true, 266666, 266666},
    };
    for (const ScaleCase& c : cases) {
        TOpenGL* g = new TOpenGL(nullptr);
        g->SetPrintScale(c.scale);
        g->SetPixelsPerInch(c.ppi);
        int w = -1, h = -1;
        bool drawn = A::PrintedSize(*g, c.srcW, c.srcH, c.pageW, c.pageH, 96, 96, w, h);
        SCOPED_TRACE(::testing::Message() << "scale " << int(c.scale) << " " << c.srcW << "x" << c.srcH << " on "
                                          << c.pageW << "x" << c.pageH << " at " << c.ppi);
        EXPECT_EQ(drawn, c.drawn);
        if (c.drawn) {
            EXPECT_EQ(w, c.destW);
            EXPECT_EQ(h, c.destH);
        }
        delete g;
    }
    // PixelsPerInch stored as 0 divides by the screen's.
    TOpenGL* g = new TOpenGL(nullptr);
    g->SetPixelsPerInch(0);
    int w, h;
    Screen->SetPixelsPerInch(120);
    A::PrintedSize(*g, 120, 240, 4800, 6600, 96, 96, w, h);
    Screen->SetPixelsPerInch(96);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 192);
    delete g;
}

// The bounding box of what is not white on a rendered page.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};
Box Inked(const Raster& r) {
    Box b;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (!Near(r.At(x, y), 0xFFFFFF, 24)) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// A 400 x 300 control that shows a plain colour.
class Printing : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        form->SetBounds(0, 0, 400, 300);
        gl->SetBounds(0, 0, 400, 300);
        gl->SetColorUsedForBackground(true);
        gl->SetColor(0x00207040);
        Show();
        previous = SetPrinter(new TPrinter());
    }
    void TearDown() override {
        delete SetPrinter(previous);
        PaintTest::TearDown();
    }
    void UseFilePrinter(const fs::path& pdf) {
        Printer()->SetFilePrinter(TFilePrinterSetup{pdf.string(), 600, 600, 4800, 6600});
        Printer()->SetPrinterIndex(Printer()->FilePrinterIndex());
    }
    TPrinter* previous = nullptr;
    testsupport::TempDir work{"printing"};
    fs::path dir{work.Path()};
};

TEST_F(Printing, EachScaleOnTheFilePrinter) {
    struct Expect {
        TGLPrintScale scale;
        int ppi;
        int destW, destH;  // printer dots
    } cases[] = {{ps_NONE, 96, 400, 300}, {ps_PROPORTIONAL, 48, 800, 600}, {ps_PRINT_TO_FIT, 96, 4800, 3600}};
    for (const Expect& e : cases) {
        fs::path pdf = dir / ("scale" + std::to_string(int(e.scale)) + ".pdf");
        UseFilePrinter(pdf);
        gl->SetPrintScale(e.scale);
        gl->SetPixelsPerInch(e.ppi);
        gl->Print();
        SCOPED_TRACE(pdf.string());
        PdfInfo info = ReadPdfInfo(pdf.string());
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.widthPt, 4800 * 72.0 / 600, 0.5);
        // One dot in ten at 60 dpi: the picture sits at the top-left with the expected size.
        Raster page = RenderPage(pdf.string(), 60, 1, dir.string());
        ASSERT_GT(page.width, 0);
        Box b = Inked(page);
        EXPECT_EQ(b.left, 0);
        EXPECT_EQ(b.top, 0);
        EXPECT_NEAR(b.Width(), e.destW / 10, 1);
        EXPECT_NEAR(b.Height(), e.destH / 10, 1);
        EXPECT_TRUE(Near(page.At(b.Width() / 2, b.Height() / 2), 0x407020, 12)) << Hex(page.At(1, 1));
    }
}

// The page embeds the very pixels of the capture, rows in order: a red top-left quadrant over the
// background tells a flipped or mirrored picture, and a wrong stride shears it.
TEST_F(Printing, ThePrintedImageIsTheCapture) {
    gl->SetOnGLPaint([](TObject*) {
        glViewport(0, 0, 400, 300);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3ub(255, 0, 0);
        glRectf(-1.0f, 0.0f, 0.0f, 1.0f);
    });
    fs::path pdf = dir / "capture.pdf";
    UseFilePrinter(pdf);
    gl->SetPrintScale(ps_PRINT_TO_FIT);
    gl->Print();

    std::unique_ptr<TBitmap> bmp(gl->GetOpenGLBmp());
    ASSERT_TRUE(bmp);
    std::string want;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const TColor c = bmp->Canvas()->Pixels[x][y];
            want += char(c & 0xFF), want += char(c >> 8 & 0xFF), want += char(c >> 16 & 0xFF);
        }
    ASSERT_EQ(want.substr(0, 3), std::string("\xFF\x00\x00", 3)) << "the capture lacks its red corner";
    const Extracted printed = ExtractedImage(pdf.string(), work);
    ASSERT_EQ(printed.width, 400);
    ASSERT_EQ(printed.height, 300);
    EXPECT_TRUE(printed.rgb == want) << "the printed pixels differ from the capture";
}

// Captures and prints of one size, frame after frame, reuse the memory of the pictures they make
// (the capture and the page's copy) instead of asking for fresh megabytes each time.
TEST_F(Printing, RepeatedPrintsAllocateNoFreshPictureMemory) {
    form->SetBounds(0, 0, 800, 600);
    gl->SetBounds(0, 0, 800, 600);  // 1.9 MB a picture
    UseFilePrinter(dir / "frames.pdf");
    gl->SetPrintScale(ps_PRINT_TO_FIT);
    gl->Print();  // the first print makes the pictures' memory
    testsupport::AllocationCount count;
    for (int i = 0; i < 3; ++i) {
        gl->Print();
        delete gl->GetOpenGLBmp();
    }
    EXPECT_EQ(count.LargeAllocations(), 0);
    EXPECT_EQ(ReadPdfInfo((dir / "frames.pdf").string()).pages, 1);
}

TEST_F(Printing, NoCaptureMeansNoDocument) {
    fs::path pdf = dir / "never.pdf";
    UseFilePrinter(pdf);
    gl->SetOnGLPaint([](TObject*) { throw Exception("drawing failed"); });
    gl->Print();
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(Printer()->Printing());
}

TEST_F(Printing, ACaptureOfHeightZeroEndsAnEmptyDocument) {
    fs::path pdf = dir / "empty.pdf";
    UseFilePrinter(pdf);
    gl->SetPrintScale(ps_PRINT_TO_FIT);
    gl->SetBounds(0, 0, 400, 0);
    gl->Print();
    EXPECT_EQ(ReadPdfInfo(pdf.string()).pages, 1);
    EXPECT_EQ(Inked(RenderPage(pdf.string(), 30, 1, dir.string())).right, -1);  // nothing drawn
    EXPECT_FALSE(Printer()->Printing());
}

TEST_F(Printing, AnUnwritableOutputReachesTheCaller) {
    UseFilePrinter(dir / "no-such-folder" / "x.pdf");
    EXPECT_THROW(gl->Print(), EPrinter);  // at BeginDoc
    EXPECT_FALSE(Printer()->Printing());

    // A folder where the file should go: the document starts, and EndDoc cannot put it in place.
    fs::create_directories(dir / "taken.pdf");
    UseFilePrinter(dir / "taken.pdf");
    EXPECT_THROW(gl->Print(), EPrinter);
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_TRUE(fs::is_directory(dir / "taken.pdf"));
}

class SpoolerPrinting : public SpoolerSuite<Printing> {
protected:
    void SetUp() override {
        SpoolerSuite<Printing>::SetUp();
        if (IsSkipped()) return;
        Printer()->Refresh();
        Printer()->SetPrinterIndex(-1);  // the spooler's default queue
    }
};

TEST_F(SpoolerPrinting, EachScaleThroughTheSpooler) {
    ASSERT_NE(Printer()->PrinterIndex(), Printer()->FilePrinterIndex());
    int pageW = Printer()->PageWidth(), pageH = Printer()->PageHeight();
    int dpi = GetDeviceCaps(Printer()->Canvas()->Handle(), LOGPIXELSX);
    ASSERT_GT(dpi, 0);
    struct Expect {
        TGLPrintScale scale;
        int ppi;
        int destW, destH;
    } cases[] = {{ps_NONE, 96, 400, 300},
                 {ps_PROPORTIONAL, 48, 800, 600},
                 {ps_PRINT_TO_FIT, 96, std::min(pageW, 400 * pageH / 300), 300 * pageW / 400}};
    int n = 0;
    for (const Expect& e : cases) {
        std::string title = "lumivane-scale-" + std::to_string(getpid()) + "-" + std::to_string(n++);
        Printer()->SetTitle(title);
        gl->SetPrintScale(e.scale);
        gl->SetPixelsPerInch(e.ppi);
        gl->Print();
        std::string pdf = spooler_->WaitForOutput(spooler_->Queue(), title);
        ASSERT_FALSE(pdf.empty()) << "no output for " << title;
        EXPECT_EQ(ReadPdfInfo(pdf).pages, 1);
        // Rendered at a tenth of the printer's resolution the picture has a tenth of its dots.
        Raster page = RenderPage(pdf, dpi / 10, 1, dir.string());
        Box b = Inked(page);
        SCOPED_TRACE(title);
        EXPECT_LE(b.left, 2);
        EXPECT_LE(b.top, 2);
        EXPECT_NEAR(b.Width(), e.destW / 10, 2);
        EXPECT_NEAR(b.Height(), e.destH / 10, 2);
    }
}

TEST_F(SpoolerPrinting, NoCaptureMeansNoJob) {
    auto before = spooler_->Jobs(spooler_->Queue(), "all");
    gl->SetOnGLPaint([](TObject*) { throw Exception("drawing failed"); });
    gl->Print();
    EXPECT_EQ(spooler_->Jobs(spooler_->Queue(), "all"), before);
}

TEST_F(SpoolerPrinting, ASpoolerThatIsDownGivesEPrinter) {
    std::string dead = (dir / "dead.sock").string();
    setenv("CUPS_SERVER", dead.c_str(), 1);
    try {
        gl->Print();
        ADD_FAILURE() << "no error";
    } catch (const EPrinter& e) {
        EXPECT_NE(std::string(e.Message()).find(spooler_->Queue()), std::string::npos) << e.Message();
    }
    spooler_->UseInEnvironment();
    EXPECT_FALSE(Printer()->Printing());
}

}  // namespace
