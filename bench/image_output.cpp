// Capture, save and print of a 1920 x 1080 TOpenGL, each timed in alternation with a raw baseline
// (paired_timing.hpp):
//   GetOpenGLBmp      vs a paint plus glReadPixels of the same size into a preallocated buffer
//   SaveToFile        vs write(2) of the same number of bytes
//   SaveToFile        vs the same write(2) made durable as SaveToFile makes it (fsync(2) of the
//                     file, rename(2), fsync(2) of the folder): the first pair shows what
//                     durability costs, the second what is left of the path's own cost
//   Print (file printer, fit to a 600-dpi page) vs cairo embedding the same image in a one-page PDF
//   Print             vs all that a program does for the same page by hand: the paint and
//                     glReadPixels of the Capture baseline, and cairo embedding what they read.
//                     The first pair counts the capture as the print path's cost, this one shows
//                     what is left of the path's own
//   GetOpenGLBmp      vs the same cairo page: the capture that Print must take first, so that
//                     one plus this ratio is as low as Print / cairo PDF can go
// Prints the ratios, and the printed PDF's size against the zlib-compressed image bytes.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <OpenGL.h>

#include "paired_timing.hpp"
#include "ratio_reporter.hpp"
#include <vcl/Forms.hpp>
#include <vcl/Printers.hpp>

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace fs = std::filesystem;

namespace {

constexpr int kW = 1920, kH = 1080;
const fs::path kDir = fs::temp_directory_path() / ("lumivane-bench-" + std::to_string(getpid()));

// One form with a full-HD TOpenGL that draws a few coloured bands, shared by every benchmark.
struct Scene {
    TForm* form;
    TOpenGL* gl;
    Scene() {
        fs::create_directories(kDir);
        form = new TForm(nullptr);
        form->SetBounds(0, 0, kW, kH);
        gl = new TOpenGL(form);
        gl->SetParent(form);
        gl->SetBounds(0, 0, kW, kH);
        gl->SetColorUsedForBackground(true);
        gl->SetColor(0x00402010);
        gl->SetOnGLPaint([](TObject*) {
            glViewport(0, 0, kW, kH);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            for (int i = 0; i < 8; ++i) {
                glColor3ub(static_cast<GLubyte>(i * 32), static_cast<GLubyte>(255 - i * 32), 128);
                glRectf(-1.0f + i * 0.25f, -1.0f, -0.75f + i * 0.25f, 1.0f);
            }
        });
        form->Show();
        gl->Repaint();
    }
    ~Scene() {
        delete form;
        fs::remove_all(kDir);
    }
};
Scene& TheScene() {
    static Scene s;
    return s;
}

// A capture that nothing uses, as a program that saves or prints takes one.
void CaptureAndFree(Scene& s) {
    TBitmap* bmp = s.gl->GetOpenGLBmp();
    benchmark::DoNotOptimize(bmp);
    delete bmp;
}

void Capture(benchmark::State& state) {
    Scene& s = TheScene();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kW) * kH * 4);
    paired::Run(
        state, 20,
        [&] { CaptureAndFree(s); },
        [&] {
            s.gl->Repaint();
            glReadPixels(0, 0, kW, kH, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
            benchmark::DoNotOptimize(pixels.data());
        });
}

void Save(benchmark::State& state) {
    Scene& s = TheScene();
    std::unique_ptr<TBitmap> bmp(s.gl->GetOpenGLBmp());
    const std::string path = (kDir / "save.bmp").string(), raw = (kDir / "raw.bin").string();
    bmp->SaveToFile(path);
    const std::vector<char> bytes(fs::file_size(path), 'x');
    paired::Run(
        state, 6, [&] { bmp->SaveToFile(path); },
        [&] {
            int fd = ::open(raw.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                state.SkipWithError("write");
            ::close(fd);
        });
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void SaveDurably(benchmark::State& state) {
    Scene& s = TheScene();
    std::unique_ptr<TBitmap> bmp(s.gl->GetOpenGLBmp());
    const std::string path = (kDir / "save.bmp").string(), raw = (kDir / "raw.bin").string(),
                      temp = (kDir / ".raw.bin.tmp").string();
    bmp->SaveToFile(path);
    const std::vector<char> bytes(fs::file_size(path), 'x');
    paired::Run(
        state, 6, [&] { bmp->SaveToFile(path); },
        [&] {
            int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
                state.SkipWithError("write");
            ::close(fd);
            if (::rename(temp.c_str(), raw.c_str()) != 0) state.SkipWithError("rename");
            int folder = ::open(kDir.c_str(), O_RDONLY | O_DIRECTORY);
            ::fsync(folder);
            ::close(folder);
        });
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

// The page of the file printer: 8 x 11 in at 600 dpi.
constexpr int kPageW = 4800, kPageH = 6600;

void UseFilePrinter(Scene& s, const std::string& pdf) {
    TPrinter* printer = Printer();
    printer->SetFilePrinter(TFilePrinterSetup{pdf, 600, 600, kPageW, kPageH});
    printer->SetPrinterIndex(printer->FilePrinterIndex());
    s.gl->SetPrintScale(ps_PRINT_TO_FIT);
}

// A one-page PDF of the file printer's size with the image fitted to its width, as Print fits the
// capture; flipped, the image's rows are shown bottom row first.
void EmbedInPdf(cairo_surface_t* image, const std::string& path, bool flipped) {
    const double scale = 72.0 / 600.0;
    const double destW = kPageW, destH = static_cast<double>(kH) * kPageW / kW;
    cairo_surface_t* page = cairo_pdf_surface_create(path.c_str(), kPageW * scale, kPageH * scale);
    cairo_t* cr = cairo_create(page);
    if (flipped) {
        cairo_translate(cr, 0, destH * scale);
        cairo_scale(cr, scale * destW / kW, -scale * destH / kH);
    } else {
        cairo_scale(cr, scale * destW / kW, scale * destH / kH);
    }
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_finish(page);
    cairo_surface_destroy(page);
}

// The same pixels as the printed DIB, as a cairo image.
cairo_surface_t* CairoImageOfTheCapture(Scene& s) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    std::unique_ptr<TBitmap> bmp(s.gl->GetOpenGLBmp());
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            TColor c = bmp->Canvas()->Pixels[x][y];
            auto* px = reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
            *px = static_cast<std::uint32_t>((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
        }
    cairo_surface_mark_dirty(image);
    return image;
}

void Print(benchmark::State& state) {
    Scene& s = TheScene();
    const std::string pdf = (kDir / "print.pdf").string(), raw = (kDir / "raw.pdf").string();
    UseFilePrinter(s, pdf);
    cairo_surface_t* image = CairoImageOfTheCapture(s);
    paired::Run(state, 4, [&] { s.gl->Print(); }, [&] { EmbedInPdf(image, raw, false); });
    cairo_surface_destroy(image);
    state.counters["pdf_bytes"] = static_cast<double>(fs::file_size(pdf));
}

// The capture that Print takes before it starts the page (a fresh paint and its read-back, as the
// component's Print must), against the raw cairo page: Print / cairo PDF cannot come out below one
// plus this ratio while cairo makes the page.
void PrintsCapture(benchmark::State& state) {
    Scene& s = TheScene();
    const std::string raw = (kDir / "raw.pdf").string();
    cairo_surface_t* image = CairoImageOfTheCapture(s);
    paired::Run(
        state, 4,
        [&] { CaptureAndFree(s); },
        [&] { EmbedInPdf(image, raw, false); });
    cairo_surface_destroy(image);
}

void PrintFromPaint(benchmark::State& state) {
    Scene& s = TheScene();
    const std::string raw = (kDir / "raw.pdf").string();
    UseFilePrinter(s, (kDir / "print.pdf").string());
    // glReadPixels' rows, bottom row first, as the rows of a cairo image (7680 bytes either way),
    // which the page then shows upside down.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    if (cairo_image_surface_get_stride(image) != kW * 4) return state.SkipWithError("unexpected cairo stride");
    paired::Run(
        state, 4, [&] { s.gl->Print(); },
        [&] {
            s.gl->Repaint();
            cairo_surface_flush(image);
            glReadPixels(0, 0, kW, kH, GL_BGRA, GL_UNSIGNED_BYTE, cairo_image_surface_get_data(image));
            cairo_surface_mark_dirty(image);
            EmbedInPdf(image, raw, true);
        });
    cairo_surface_destroy(image);
}

// Each runs long enough for some 40 counted runs or more of each side.
BENCHMARK(Capture)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(SaveDurably)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(Print)->Unit(benchmark::kMillisecond)->MinTime(8.0);
BENCHMARK(PrintFromPaint)->Unit(benchmark::kMillisecond)->MinTime(8.0);
BENCHMARK(PrintsCapture)->Unit(benchmark::kMillisecond)->MinTime(8.0);

// The zlib-compressed size of the picture's 24-bit pixels, against which the PDF is measured.
std::size_t CompressedImageBytes() {
    Scene& s = TheScene();
    std::unique_ptr<TBitmap> bmp(s.gl->GetOpenGLBmp());
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            TColor c = bmp->Canvas()->Pixels[x][y];
            rgb.push_back(static_cast<unsigned char>(c & 0xFF));
            rgb.push_back(static_cast<unsigned char>(c >> 8 & 0xFF));
            rgb.push_back(static_cast<unsigned char>(c >> 16 & 0xFF));
        }
    uLongf size = compressBound(rgb.size());
    std::vector<unsigned char> out(size);
    compress2(out.data(), &size, rgb.data(), rgb.size(), Z_DEFAULT_COMPRESSION);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintCounter("GetOpenGLBmp / paint + glReadPixels:", "Capture/min_time:3.000", "ratio");
    reporter.PrintCounter("SaveToFile / write(2):", "Save/min_time:3.000", "ratio");
    reporter.PrintCounter("SaveToFile / write(2) + fsync + rename:", "SaveDurably/min_time:3.000", "ratio");
    reporter.PrintCounter("Print / cairo PDF:", "Print/min_time:8.000", "ratio");
    reporter.PrintCounter("Print / paint + glReadPixels + cairo PDF:", "PrintFromPaint/min_time:8.000", "ratio");
    reporter.PrintCounter("Print's own capture / cairo PDF:", "PrintsCapture/min_time:8.000", "ratio");
    std::string pdf = (kDir / "print.pdf").string();
    if (fs::exists(pdf)) {
        double ratio = static_cast<double>(fs::file_size(pdf)) / static_cast<double>(CompressedImageBytes());
        std::printf("%-42s %.3f\n", "printed PDF / zlib-compressed image:", ratio);
    }
    return 0;
}
