// The soak: many form lifetimes in one process, to see that nothing accumulates. Not a timed
// benchmark (`./lumivane soak` runs it; `./lumivane bench` does not): 5,000 cycles, each a form
// with one to eight TOpenGL controls that is shown, painted, resized and painted again, whose
// controls are captured and saved as bitmaps, which is written as a form file, read back into a
// second form and destroyed with it; every 50th cycle also prints a control on the PDF file
// printer (100 prints). The resident memory and the open file descriptors are printed after the
// first cycle, at the middle and at the end: flat means the end is within 2 MiB and 0
// descriptors of the middle (the first cycles warm the driver's caches up).
//
//   soak [CYCLES [FOLDER]]      exit status 1 when the end is not flat
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <OpenGL.h>
#include <vcl/Forms.hpp>
#include <vcl/Printers.hpp>

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

struct Usage {
    long rssKiB;
    int descriptors;
};

Usage Measure() {
    Usage u{0, 0};
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    u.rssKiB = resident * (sysconf(_SC_PAGESIZE) / 1024);
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++u.descriptors;
        closedir(d);
        --u.descriptors;  // the listing's own
    }
    return u;
}

void Report(const char* when, int cycle, const Usage& u) {
    std::printf("%-6s after cycle %5d: RSS %8.1f MiB, %3d open descriptors\n", when, cycle,
                u.rssKiB / 1024.0, u.descriptors);
    std::fflush(stdout);
}

class TSoakForm : public TForm {
public:
    explicit TSoakForm(TComponent* Owner) : TForm(Owner) {}
};

void Cycle(int cycle, const std::string& folder, bool print) {
    const int controls = 1 + cycle % 8;
    TSoakForm* form = new TSoakForm(nullptr);
    form->SetName("SoakForm");
    form->SetBounds(0, 0, 320, 240);
    std::vector<TOpenGL*> gls;
    for (int i = 0; i < controls; ++i) {
        TOpenGL* gl = new TOpenGL(form);
        gl->SetName("OpenGL" + std::to_string(i + 1));
        gl->SetParent(form);
        gl->SetBounds(8 * i, 6 * i, 64 + 4 * i, 48 + 3 * i);
        gl->SetColorUsedForBackground(i % 2 == 0);
        gl->SetColor(static_cast<TColor>(0x102030 * (i + 1)));
        gls.push_back(gl);
    }
    form->Show();
    for (TOpenGL* gl : gls) gl->Repaint();
    for (TOpenGL* gl : gls) {
        gl->SetBounds(gl->Left(), gl->Top(), gl->Width() + 16, gl->Height() + 12);
        gl->Repaint();
    }
    for (TOpenGL* gl : gls) delete gl->GetOpenGLBmp();
    gls.front()->SaveToFile(folder + "/soak.bmp");
    if (print) {
        gls.back()->SetPrintScale(ps_PRINT_TO_FIT);
        gls.back()->Print();
    }
    const std::string path = folder + "/soak.dfm";
    WriteComponentFile(path, form);
    delete form;
    TSoakForm* again = new TSoakForm(nullptr);
    ReadComponentFile(path, again);
    again->Show();
    delete again;
}

}  // namespace

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 5000;
    std::string folder = argc > 2 ? argv[2] : (std::filesystem::temp_directory_path() /
                                                ("lumivane-soak-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    Application->Initialize();
    RegisterClasses({TOpenGL::StaticClass()});

    TPrinter* printer = Printer();
    printer->SetPrinterIndex(printer->FilePrinterIndex());
    TFilePrinterSetup setup = printer->FilePrinter();
    setup.FileName = folder + "/soak.pdf";
    setup.XDpi = setup.YDpi = 72;
    printer->SetFilePrinter(setup);
    printer->SetTitle("Lumivane soak");

    const int printEvery = cycles >= 100 ? cycles / 100 : 1;
    int prints = 0;
    Usage start{}, middle{};
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        const bool print = cycle % printEvery == 0 && prints < 100;
        Cycle(cycle, folder, print);
        prints += print;
        if (cycle == 1) Report("start", cycle, start = Measure());
        if (cycle == cycles / 2) Report("middle", cycle, middle = Measure());
    }
    const Usage end = Measure();
    Report("end", cycles, end);
    const long growthKiB = end.rssKiB - middle.rssKiB;
    const int fdGrowth = end.descriptors - middle.descriptors;
    std::printf("%d cycles, %d prints; end - middle: RSS %+.2f MiB, %+d descriptors: %s\n", cycles, prints,
                growthKiB / 1024.0, fdGrowth, growthKiB <= 2048 && fdGrowth == 0 ? "flat" : "NOT FLAT");
    std::filesystem::remove_all(folder);
    return growthKiB <= 2048 && fdGrowth == 0 ? 0 : 1;
}
