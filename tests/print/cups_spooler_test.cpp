// The print engine against a real scheduler started for this test program: the destination list,
// a job that completes into the backend's PDF, a spooler that is gone, and a job whose document is
// refused and must be cancelled.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "print/cups_sink.hpp"
#include "print/destinations.hpp"
#include "print/print_job.hpp"
#include "print_test_support.hpp"
#include "test_spooler.hpp"
#include "vcl/System.hpp"

using namespace vcl::print;
using namespace printtest;

namespace {

class CupsSpooler : public SpoolerSuite<> {
protected:
    static Destination Find(const std::string& name) {
        DestinationList list = ListDestinations(DefaultFilePrinterSettings());
        for (const Destination& d : list.items)
            if (d.name == name) return d;
        ADD_FAILURE() << "no destination " << name;
        return {};
    }

    // A title that cups-pdf keeps recognisably in the output file's name.
    static std::string UniqueTitle(const char* what) {
        static int n = 0;
        std::string t = std::string("lv") + what + std::to_string(getpid()) + "x" + std::to_string(++n);
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
        return t;
    }
};

TEST_F(CupsSpooler, ListsTheQueuesWithTheirDefaultsThenTheFilePrinter) {
    DestinationList list = ListDestinations(DefaultFilePrinterSettings());
    ASSERT_TRUE(list.schedulerAnswered) << list.schedulerError;
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items.back().kind, DestinationKind::File);
    EXPECT_EQ(list.items.back().name, "PDF File");

    const Destination& queue = list.items[list.defaultIndex];
    EXPECT_EQ(queue.name, spooler_->Queue());
    EXPECT_EQ(queue.kind, DestinationKind::Cups);
    EXPECT_TRUE(queue.isSpoolerDefault);
    EXPECT_TRUE(queue.acceptingJobs);
    EXPECT_EQ(queue.state, "idle");
    // The queue is set up for A4 (595 x 842 pt in its driver) at 600 dpi, with no margins.
    EXPECT_EQ(queue.media, "iso_a4_210x297mm");
    EXPECT_EQ(queue.page.dpiX, 600);
    EXPECT_EQ(queue.page.dpiY, 600);
    EXPECT_NEAR(queue.page.mediaWidth, 595 * 600 / 72, 2);
    EXPECT_NEAR(queue.page.mediaHeight, 842 * 600 / 72, 2);
    EXPECT_EQ(queue.page.printableLeft, 0);
    EXPECT_EQ(queue.page.printableTop, 0);
    EXPECT_EQ(queue.page.printableWidth, queue.page.mediaWidth);
    EXPECT_EQ(queue.page.printableHeight, queue.page.mediaHeight);

    // The other queue keeps its driver's 300 dpi: each destination is asked on its own.
    auto refusing = std::find_if(list.items.begin(), list.items.end(),
                                 [&](const Destination& d) { return d.name == spooler_->RefusingQueue(); });
    ASSERT_NE(refusing, list.items.end());
    EXPECT_FALSE(refusing->isSpoolerDefault);
    EXPECT_EQ(refusing->page.dpiX, 300);
}

TEST_F(CupsSpooler, AJobCompletesAndTheBackendsPdfShowsThePicture) {
    Destination queue = Find(spooler_->Queue());
    std::string title = UniqueTitle("job");
    TestDib dib = QuadrantDib(400, 300, 24, false);
    {
        PrintJob job(queue, title);
        // 4 x 3 inches at the queue's 600 dpi.
        ASSERT_TRUE(job.Document().DrawImage(dib.Format(), dib.bits.data(), 0, 0, 400, 300, 0, 0, 2400, 1800));
        job.End();
    }
    std::string pdf = spooler_->WaitForOutput(spooler_->Queue(), title);
    ASSERT_FALSE(pdf.empty()) << "no PDF from the backend in " << spooler_->Output() << "; jobs: "
                              << RunCommand("lpstat -h " + Quote(spooler_->Socket()) + " -W all -o").output;
    EXPECT_EQ(spooler_->Jobs(spooler_->Queue(), "completed").size(), 1u);

    PdfInfo info = ReadPdfInfo(pdf);
    ASSERT_TRUE(info.ok) << info.raw;
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.widthPt, 595, 1);
    EXPECT_NEAR(info.heightPt, 842, 1);

    // At 30 dpi one raster pixel is 20 printer dots: the picture covers 120 x 90 pixels.
    TempDir work;
    Raster page = RenderPage(pdf, 30, 1, work.Path());
    ASSERT_GT(page.width, 120);
    const struct { int x, y; std::uint32_t colour; } probes[] = {
        {30, 22, kTopLeft}, {90, 22, kTopRight}, {30, 67, kBottomLeft}, {90, 67, kBottomRight},
        {2, 2, kTopLeft},   {125, 45, 0xFFFFFF}, {60, 95, 0xFFFFFF},    {page.width - 3, page.height - 3, 0xFFFFFF},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(Near(page.At(p.x, p.y), p.colour, 24)) << "at " << p.x << "," << p.y << ": " << Hex(page.At(p.x, p.y));
}

TEST_F(CupsSpooler, AbortSubmitsNothing) {
    Destination queue = Find(spooler_->Queue());
    auto before = spooler_->Jobs(spooler_->Queue(), "all");
    {
        PrintJob job(queue, UniqueTitle("abort"));
        job.Document().FillRect(0, 0, 600, 600, 0xFF0000);
        job.Abort();
    }
    EXPECT_EQ(spooler_->Jobs(spooler_->Queue(), "all"), before);
}

TEST_F(CupsSpooler, ARefusedDocumentCancelsItsJob) {
    Destination refusing = Find(spooler_->RefusingQueue());
    std::string message;
    try {
        PrintJob job(refusing, UniqueTitle("refused"));
        job.Document().FillRect(0, 0, 600, 600, 0xFF0000);
        job.End();
        FAIL() << "the refused document raised nothing";
    } catch (const vcl::EPrinter& e) {
        message = e.what();
    }
    EXPECT_NE(message.find("\"" + spooler_->RefusingQueue() + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("Unauthorized"), std::string::npos) << message;  // the spooler's reason
    EXPECT_NE(message.find("cancelled"), std::string::npos) << message;
    // The job was created, then cancelled: nothing waits in the queue.
    EXPECT_TRUE(spooler_->Jobs(spooler_->RefusingQueue(), "not-completed").empty());
    EXPECT_EQ(spooler_->Jobs(spooler_->RefusingQueue(), "completed").size(), 1u);
}

TEST_F(CupsSpooler, AQueueThatRejectsJobsRefusesTheDocumentAtTheStart) {
    const std::string& q = spooler_->RefusingQueue();
    auto before = spooler_->Jobs(q, "all");
    std::string host = "-h " + Quote(spooler_->Socket()) + " ";
    ASSERT_EQ(RunCommand("cupsreject " + host + "-r 'closed for the test' " + Quote(q)).status, 0);
    Destination rejecting = Find(q);
    EXPECT_FALSE(rejecting.acceptingJobs);
    std::string message;
    try {
        PrintJob job(rejecting, UniqueTitle("rejected"));
        ADD_FAILURE() << "the document was started";
    } catch (const vcl::EPrinter& e) {
        message = e.what();
    }
    RunCommand("cupsaccept " + host + Quote(q));
    EXPECT_NE(message.find("\"" + q + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("not accepting jobs"), std::string::npos) << message;
    EXPECT_NE(message.find("closed for the test"), std::string::npos) << message;
    EXPECT_EQ(spooler_->Jobs(q, "all"), before);  // no job was created
}

// A socket file with nobody listening: a scheduler that has stopped.
std::string DeadSocket(const std::string& dir) {
    std::string path = dir + "/dead.sock";
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::close(fd);
    return path;
}

struct GoneCase {
    const char* name;
    bool socketFileLeft;   // the scheduler died and left its socket behind, or it is simply absent
    bool goneBeforeStart;  // gone before BeginDoc, or between BeginDoc and EndDoc
    const char* reason;
};
void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class CupsSpoolerGone : public CupsSpooler, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(CupsSpoolerGone, RaisesEPrinterNamingThePrinterAndTheReason) {
    const GoneCase& c = GetParam();
    Destination queue = Find(spooler_->Queue());
    TempDir dir("deadcups");
    std::string server = c.socketFileLeft ? DeadSocket(dir.Path()) : dir.File("no-such.sock");

    std::string message;
    bool started = false;
    try {
        if (c.goneBeforeStart) setenv("CUPS_SERVER", server.c_str(), 1);
        PrintJob job(queue, UniqueTitle("gone"));
        started = true;
        job.Document().FillRect(0, 0, 600, 600, 0xFF0000);
        setenv("CUPS_SERVER", server.c_str(), 1);
        job.End();
        FAIL() << "no EPrinter";
    } catch (const vcl::EPrinter& e) {
        message = e.what();
    }
    EXPECT_EQ(started, !c.goneBeforeStart);
    EXPECT_NE(message.find("\"" + spooler_->Queue() + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(server), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;

    // Without a scheduler the file printer is the only printer, and the default.
    DestinationList list = ListDestinations(DefaultFilePrinterSettings());
    EXPECT_FALSE(list.schedulerAnswered);
    EXPECT_NE(list.schedulerError.find(c.reason), std::string::npos) << list.schedulerError;
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].kind, DestinationKind::File);
    EXPECT_EQ(list.defaultIndex, 0);

    // Nothing reached the real scheduler.
    spooler_->UseInEnvironment();
    EXPECT_TRUE(spooler_->Jobs(spooler_->Queue(), "not-completed").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CupsSpoolerGone,
    ::testing::Values(GoneCase{"StoppedBeforeBeginDoc", true, true, "Connection refused"},
                      GoneCase{"StoppedBeforeEndDoc", true, false, "Connection refused"},
                      GoneCase{"NoSocketAtAll", false, true, "No such file or directory"}),
    [](const ::testing::TestParamInfo<GoneCase>& i) { return std::string(i.param.name); });

// A spooler that stops answering (SIGSTOP of this program's cupsd), with the timeout set to one
// second: each request gives up after it with a message that says so, wherever the spooler hangs.
class CupsSpoolerFrozen : public CupsSpooler {
protected:
    static constexpr int kTimeout = 1;
    std::string NoAnswer() const {
        return "the print spooler at " + spooler_->Socket() + " did not answer in " + std::to_string(kTimeout) + " s";
    }
    void TearDown() override { CupsSink::jobCreatedHook = nullptr; }
};

TEST_F(CupsSpoolerFrozen, ListingAndStartingADocumentGiveUpAfterTheTimeout) {
    Destination queue = Find(spooler_->Queue());
    queue.spoolerTimeoutSeconds = kTimeout;
    TestSpooler::Frozen frozen(*spooler_);
    ASSERT_TRUE(frozen.Stopped());

    DestinationList list = ListDestinations(DefaultFilePrinterSettings(), kTimeout);
    EXPECT_FALSE(list.schedulerAnswered);
    EXPECT_EQ(list.schedulerError, NoAnswer());
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].kind, DestinationKind::File);

    std::string message;
    try {
        PrintJob job(queue, UniqueTitle("frozen"));
        ADD_FAILURE() << "the document was started";
    } catch (const vcl::EPrinter& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "Printer \"" + spooler_->Queue() + "\": " + NoAnswer());
}

// The spooler stops once the job exists, before its document arrives: the job cannot be cancelled
// then, and is cancelled by the first request that finds the spooler answering again.
TEST_F(CupsSpoolerFrozen, AJobLeftBehindIsCancelledWhenTheSpoolerAnswersAgain) {
    Destination queue = Find(spooler_->Queue());
    queue.spoolerTimeoutSeconds = kTimeout;
    auto before = spooler_->Jobs(spooler_->Queue(), "all");
    TestSpooler::Frozen frozen(*spooler_, false);  // running until the job exists
    int createdJob = 0;
    CupsSink::jobCreatedHook = [&](int jobId) {
        createdJob = jobId;
        frozen.Freeze();
        EXPECT_TRUE(frozen.Stopped());
    };
    std::string message;
    {
        PrintJob job(queue, UniqueTitle("frozenjob"));
        job.Document().FillRect(0, 0, 600, 600, 0xFF0000);
        try {
            job.End();
            ADD_FAILURE() << "no EPrinter";
        } catch (const vcl::EPrinter& e) {
            message = e.what();
        }
    }
    ASSERT_GT(createdJob, 0);
    const std::string jobName = spooler_->Queue() + "-" + std::to_string(createdJob);
    EXPECT_NE(message.find(NoAnswer()), std::string::npos) << message;
    EXPECT_NE(message.find("job " + std::to_string(createdJob) + " is cancelled when the spooler answers again"),
              std::string::npos)
        << message;

    frozen.Thaw();
    EXPECT_EQ(spooler_->Jobs(spooler_->Queue(), "not-completed"), std::vector<std::string>{jobName})
        << "the job waits for its document until someone asks the spooler again";
    DestinationList list = ListDestinations(DefaultFilePrinterSettings(), kTimeout);
    EXPECT_TRUE(list.schedulerAnswered) << list.schedulerError;
    EXPECT_TRUE(spooler_->Jobs(spooler_->Queue(), "not-completed").empty());
    auto all = spooler_->Jobs(spooler_->Queue(), "all");
    EXPECT_EQ(all.size(), before.size() + 1);
    EXPECT_NE(std::find(all.begin(), all.end(), jobName), all.end());
}

}  // namespace
