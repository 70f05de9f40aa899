// TPrinter on a real scheduler started for this test program: the spooler's default becomes the
// default printer, its resolution and page reach the device context, and a document printed
// through StretchDIBits completes as a job.
#include <gtest/gtest.h>

#include <unistd.h>

#include "print_test_support.hpp"
#include "test_spooler.hpp"
#include "vcl/Graphics.hpp"
#include "vcl/Printers.hpp"
#include "vcl/Windows.hpp"

using namespace vcl;
using namespace printtest;

namespace {

using PrinterOnSpooler = SpoolerSuite<>;

TEST_F(PrinterOnSpooler, TheSpoolersDefaultIsTheDefaultPrinter) {
    TPrinter printer;
    const std::vector<AnsiString>& names = printer.Printers();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.back(), "PDF File");
    EXPECT_EQ(printer.FilePrinterIndex(), 2);
    EXPECT_EQ(names[printer.PrinterIndex()], spooler_->Queue());

    // The queue's 600 dpi A4 page reaches the device context.
    HDC dc = printer.Handle();
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
    EXPECT_NEAR(GetDeviceCaps(dc, HORZRES), 595 * 600 / 72, 2);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), printer.PageWidth());
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), printer.PageHeight());

    // Selecting another printer changes what the same device context reports.
    printer.SetPrinterIndex(printer.FilePrinterIndex());
    printer.SetFilePrinter({"unused.pdf", 200, 200, 1000, 1400});
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 200);
    EXPECT_EQ(printer.PageHeight(), 1400);
    printer.SetPrinterIndex(-1);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
}

TEST_F(PrinterOnSpooler, ADocumentDrawnThroughTheDeviceContextCompletesAsAJob) {
    TPrinter printer;
    std::string title = "lvprinter" + std::to_string(getpid());
    printer.SetTitle(title.c_str());
    TestDib dib = QuadrantDib(400, 300, 32, true);
    BITMAPINFO bmi{};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 400, -300, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    printer.BeginDoc();
    EXPECT_EQ(StretchDIBits(printer.Canvas()->Handle(), 0, 0, 2400, 1800, 0, 0, 400, 300,
                            dib.bits.data(), &bmi, DIB_RGB_COLORS, SRCCOPY),
              300);
    printer.EndDoc();

    std::string pdf = spooler_->WaitForOutput(spooler_->Queue(), title);
    ASSERT_FALSE(pdf.empty()) << RunCommand("lpstat -h " + Quote(spooler_->Socket()) + " -W all -o").output;
    EXPECT_EQ(ReadPdfInfo(pdf).pages, 1);
    TempDir work;
    Raster page = RenderPage(pdf, 30, 1, work.Path());  // 20 dots a pixel: the picture is 120 x 90
    ASSERT_GT(page.width, 130);
    EXPECT_TRUE(Near(page.At(30, 22), kTopLeft, 24)) << Hex(page.At(30, 22));
    EXPECT_TRUE(Near(page.At(90, 67), kBottomRight, 24)) << Hex(page.At(90, 67));
    EXPECT_TRUE(Near(page.At(125, 45), 0xFFFFFF, 24)) << Hex(page.At(125, 45));
}

TEST_F(PrinterOnSpooler, ARefusedJobRaisesEPrinterAtEndDocAndLeavesThePrinterIdle) {
    TPrinter printer;
    const std::vector<AnsiString>& names = printer.Printers();
    int refusing = -1;
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        if (names[i] == spooler_->RefusingQueue()) refusing = i;
    ASSERT_GE(refusing, 0);
    printer.SetPrinterIndex(refusing);
    printer.BeginDoc();
    try {
        printer.EndDoc();
        FAIL() << "EndDoc raised nothing";
    } catch (const EPrinter& e) {
        EXPECT_NE(std::string(e.what()).find(spooler_->RefusingQueue()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(spooler_->Jobs(spooler_->RefusingQueue(), "not-completed").empty());
}

// The spooler's timeout is the printer object's: 30 s unless set, and what a spooler that stops
// answering (SIGSTOP of this program's cupsd) is given before BeginDoc or Refresh gives up on it.
TEST_F(PrinterOnSpooler, ASpoolerThatDoesNotAnswerFailsAfterThePrintersTimeout) {
    TPrinter printer;
    EXPECT_EQ(printer.SpoolerTimeout(), 30);
    for (int bad : {0, -5}) EXPECT_THROW(printer.SetSpoolerTimeout(bad), EPrinter) << bad;
    printer.SetSpoolerTimeout(2);
    EXPECT_EQ(printer.SpoolerTimeout(), 2);
    ASSERT_EQ(printer.Printers()[printer.PrinterIndex()], spooler_->Queue());

    TestSpooler::Frozen frozen(*spooler_);
    ASSERT_TRUE(frozen.Stopped());
    try {
        printer.BeginDoc();
        FAIL() << "BeginDoc raised nothing";
    } catch (const EPrinter& e) {
        EXPECT_EQ(std::string(e.what()), "Printer \"" + spooler_->Queue() + "\": the print spooler at " +
                                             spooler_->Socket() + " did not answer in 2 s");
    }
    EXPECT_FALSE(printer.Printing());
    printer.Refresh();  // the spooler's queues are gone from the list; the file printer stays
    EXPECT_EQ(printer.Printers(), std::vector<AnsiString>{"PDF File"});
}

}  // namespace
