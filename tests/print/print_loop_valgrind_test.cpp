// Under valgrind, documents of several pages with pictures on each, printed one after another to
// the file printer, read no memory they should not and lose none. cairo reads a page's pictures
// when the page is shown, after the DIBs they came from are gone, so this is where a picture that
// goes too early, or one that is never given back, shows.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "print/file_printer.hpp"
#include "print/print_job.hpp"
#include "print_test_support.hpp"

using namespace printtest;

namespace {

constexpr const char* kLoopVariable = "LUMIVANE_PRINT_LOOP_ONLY";

// Three documents of three pages, each page with pictures of every DIB layout, placed enlarged,
// mirrored and cut; each DIB goes as soon as it has been drawn.
void PrintLoop(const std::string& pdf) {
    vcl::print::FilePrinterSettings settings{pdf, 150, 150, 1200, 1650};
    const vcl::print::Destination destination = vcl::print::MakeFileDestination(settings);
    for (int document = 0; document < 3; ++document) {
        vcl::print::PrintJob job(destination, "loop " + std::to_string(document));
        for (int page = 0; page < 3; ++page) {
            if (page > 0) job.Document().NewPage();
            int y = 0;
            for (int bits : {24, 32})
                for (bool topDown : {false, true}) {
                    auto dib = std::make_unique<TestDib>(QuadrantDib(40 + page, 30, bits, topDown));
                    EXPECT_TRUE(job.Document().DrawImage(dib->Format(), dib->bits.data(), 0, 0, dib->width, 30, 0,
                                                         y, 400, 300));
                    EXPECT_TRUE(job.Document().DrawImage(dib->Format(), dib->bits.data(), 5, 5, 20, 20, 800, y + 300,
                                                         -300, -300));
                    y += 400;
                }
        }
        job.End();
    }
    EXPECT_EQ(ReadPdfInfo(pdf).pages, 3);
}

TEST(PrintLoopUnderValgrind, NoInvalidAccessAndNoDefiniteLeak) {
    TempDir dir("valgrind");
    if (std::getenv(kLoopVariable)) {  // the run inside valgrind
        PrintLoop(std::getenv(kLoopVariable));
        return;
    }
    if (testsupport::kAddressSanitizer) GTEST_SKIP() << "valgrind cannot run a program built with AddressSanitizer";
    if (RunCommand("command -v valgrind").status != 0) GTEST_SKIP() << "valgrind is not installed";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // This program replaces operator new and delete with malloc and free (support/allocation_counter.hpp,
    // for the print tests that count allocations); where the compiler inlines the replaced delete,
    // valgrind sees its own operator new paired with free, a mismatch that is not one.
    CommandResult r = RunCommand(std::string(kLoopVariable) + "=" + Quote(dir.File("loop.pdf")) +
                                 " valgrind --error-exitcode=97 --leak-check=full --show-leak-kinds=definite"
                                 " --errors-for-leak-kinds=definite --show-mismatched-frees=no " +
                                 Quote(self) + " --gtest_filter=PrintLoopUnderValgrind.*");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ERROR SUMMARY: 0 errors"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}

}  // namespace
