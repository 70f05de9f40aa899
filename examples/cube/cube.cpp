// The cube: a form with a TOpenGL that draws a lit, rotating cube, headless when there is no
// display. It renders a few hundred frames, says how fast that went and what colour the centre of
// the last frame shows, saves the picture as a bitmap file, prints it on the default printer, and
// saves the form to a form file and reads it back.
//
//   cube [FRAMES [OUTPUT-FOLDER]]
#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <OpenGL.h>
#include <vcl/Forms.hpp>
#include <vcl/Printers.hpp>

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

class TCubeForm : public TForm {
public:
    explicit TCubeForm(TComponent* Owner) : TForm(Owner) {
        DefineMethod("CubeInit", &TCubeForm::CubeInit);
        DefineMethod("CubeResize", &TCubeForm::CubeResize);
        DefineMethod("CubePaint", &TCubeForm::CubePaint);
    }

    float angle = 0.0f;

    // The context has just been created: lighting and depth testing for this context.
    void CubeInit(TObject*) {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_NORMALIZE);
        const GLfloat position[] = {2.0f, 3.0f, 4.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
    }

    // Viewport and projection follow the control's size.
    void CubeResize(TObject* Sender) {
        auto* gl = static_cast<TOpenGL*>(Sender);
        int w = gl->Width(), h = gl->Height() > 0 ? gl->Height() : 1;
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        double aspect = static_cast<double>(w) / h;
        glFrustum(-0.5 * aspect, 0.5 * aspect, -0.5, 0.5, 1.0, 20.0);
        glMatrixMode(GL_MODELVIEW);
    }

    void CubePaint(TObject*) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -4.0f);
        glRotatef(angle, 1.0f, 1.0f, 0.0f);
        glRotatef(angle * 0.7f, 0.0f, 1.0f, 0.0f);
        struct Face {
            GLfloat n[3], c[3], v[4][3];
        };
        static const Face faces[] = {
            {{0, 0, 1}, {0.9f, 0.2f, 0.2f}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
            {{0, 0, -1}, {0.2f, 0.9f, 0.2f}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
            {{1, 0, 0}, {0.2f, 0.3f, 0.9f}, {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}},
            {{-1, 0, 0}, {0.9f, 0.9f, 0.2f}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
            {{0, 1, 0}, {0.2f, 0.9f, 0.9f}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},
            {{0, -1, 0}, {0.9f, 0.2f, 0.9f}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
        };
        glBegin(GL_QUADS);
        for (const Face& f : faces) {
            glNormal3fv(f.n);
            glColor3fv(f.c);
            for (const auto& v : f.v) glVertex3f(v[0] * 0.8f, v[1] * 0.8f, v[2] * 0.8f);
        }
        glEnd();
    }
};

}  // namespace

static int RunCube(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    std::string out = argc > 2 ? argv[2] : ".";
    Application->Initialize();

    TCubeForm* form = new TCubeForm(nullptr);
    form->SetName("CubeForm");
    form->SetBounds(0, 0, 640, 480);
    TOpenGL* cube = new TOpenGL(form);
    cube->SetName("Cube");
    cube->SetParent(form);
    cube->SetAlign(alClient);
    cube->SetColorUsedForBackground(true);
    cube->SetColor(clNavy);
    TNotifyEvent handler;
    form->FindMethod("CubeInit", handler);
    cube->SetOnGLInit(handler);
    form->FindMethod("CubePaint", handler);
    cube->SetOnGLPaint(handler);
    form->FindMethod("CubeResize", handler);
    cube->SetOnResize(handler);

    form->Show();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        form->angle = 25.0f + static_cast<float>(i) * 2.0f;
        cube->Repaint();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d frames of %d x %d in %.3f s: %.1f frames per second\n", frames, cube->Width(),
                cube->Height(), seconds, seconds > 0 ? frames / seconds : 0.0);

    // The last frame as the window shows it.
    if (TBitmap* last = cube->GetOpenGLBmp()) {
        TColor c = last->Canvas()->Pixels[last->Width() / 2][last->Height() / 2];
        std::printf("Centre of the last frame: red %d, green %d, blue %d\n", c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
        delete last;
    }

    std::string bmp = out + "/cube.bmp";
    cube->SaveToFile(bmp);
    std::printf("Saved the picture to %s\n", bmp.c_str());

    // Printed on the default printer: the spooler's default queue when a CUPS server answers,
    // else the PDF file printer.
    TPrinter* printer = Printer();
    bool toFile = printer->PrinterIndex() == printer->FilePrinterIndex();
    if (toFile) {
        TFilePrinterSetup setup = printer->FilePrinter();
        if (!std::getenv("LUMIVANE_PRINT_FILE")) setup.FileName = out + "/cube.pdf";
        printer->SetFilePrinter(setup);
    }
    printer->SetTitle("Lumivane cube");
    cube->SetPrintScale(ps_PRINT_TO_FIT);
    cube->Print();
    if (toFile) std::printf("Printed the picture to %s\n", printer->FilePrinter().FileName.c_str());
    else std::printf("Printed the picture on %s\n", printer->Printers()[printer->PrinterIndex()].c_str());

    // The form in a form file, and back: a fresh form of the same class reads it, binding the
    // handlers by name through its method table.
    std::string path = out + "/cube.dfm";
    WriteComponentFile(path, form);
    delete form;
    TCubeForm* again = new TCubeForm(nullptr);
    ReadComponentFile(path, again);
    std::string text = WriteComponentToString(again);
    std::printf("\nSaved the form to %s and read it back:\n%s", path.c_str(), text.c_str());
    delete again;
    return 0;
}

// Whatever fails (no OpenGL on this machine, an unwritable output folder) ends the demo with the
// reason and a failing status, never with pictures of nothing.
int main(int argc, char** argv) {
    try {
        return RunCube(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cube: %s\n", e.what());
        return 1;
    }
}
