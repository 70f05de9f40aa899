// The viewer: an interactive program on a form read from its form file, viewer.dfm (found next to
// the program). A tool row (Save, Print, an Animate check box and the frame rate) runs along the
// top, and a TOpenGL fills the rest with a lit torus. Drag with the left button to rotate it, turn
// the wheel to zoom, Space (or the check box) starts and stops the animation, S (or Save) saves the
// picture as a bitmap file in the current folder, P (or Print) prints it, Escape or the window's
// close button quits. A right click on the model opens a menu with the same commands and Reset
// view; resting the pointer on a control shows its hint.
//
// It needs windows on an X display; without one it says so and exits with status 2.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <OpenGL.h>
#include <vcl/ExtCtrls.hpp>
#include <vcl/Forms.hpp>
#include <vcl/Menus.hpp>
#include <vcl/Printers.hpp>
#include <vcl/StdCtrls.hpp>

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)


namespace {

// The form file travels with the program: the build copies it next to the executable.
std::string FormFileNextToProgram() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "viewer.dfm").string();
}

class TViewerForm : public TForm {
public:
    explicit TViewerForm(TComponent* Owner) : TForm(Owner) {
        // The handlers the form file names, bound by name as it is read.
        DefineMethod("ModelGLInit", &TViewerForm::ModelGLInit);
        DefineMethod("ModelGLPaint", &TViewerForm::ModelGLPaint);
        DefineMethod("ModelMouseDown", &TViewerForm::ModelMouseDown);
        DefineMethod("ModelMouseMove", &TViewerForm::ModelMouseMove);
        DefineMethod("ModelMouseUp", &TViewerForm::ModelMouseUp);
        DefineMethod("FormKeyDown", &TViewerForm::FormKeyDown);
        DefineMethod("FormKeyPress", &TViewerForm::FormKeyPress);
        DefineMethod("FormMouseWheel", &TViewerForm::FormMouseWheel);
        DefineMethod("FormClose", &TViewerForm::FormClose);
        DefineMethod("AnimationTimer", &TViewerForm::AnimationTimer);
        DefineMethod("SaveButtonClick", &TViewerForm::SaveButtonClick);
        DefineMethod("PrintButtonClick", &TViewerForm::PrintButtonClick);
        DefineMethod("AnimateBoxClick", &TViewerForm::AnimateBoxClick);
        DefineMethod("FrameRateTimerTimer", &TViewerForm::FrameRateTimerTimer);
        DefineMethod("ToolRowResize", &TViewerForm::ToolRowResize);
        DefineMethod("ModelMenuPopup", &TViewerForm::ModelMenuPopup);
        DefineMethod("ResetItemClick", &TViewerForm::ResetItemClick);
        DefineMethod("AnimateItemClick", &TViewerForm::AnimateItemClick);
        ReadComponentFile(FormFileNextToProgram(), this);
        Model = static_cast<TOpenGL*>(FindComponent("Model"));
        Animation = static_cast<TTimer*>(FindComponent("Animation"));
        AnimateBox = static_cast<TCheckBox*>(FindComponent("AnimateBox"));
        FrameRate = static_cast<TLabel*>(FindComponent("FrameRate"));
        AnimateItem = static_cast<TMenuItem*>(FindComponent("AnimateItem"));
        Animation->SetEnabled(AnimateBox->Checked());
    }

private:
    TOpenGL* Model;
    TTimer* Animation;
    TCheckBox* AnimateBox;
    TLabel* FrameRate = nullptr;
    TMenuItem* AnimateItem;
    int framesCounted = 0;  // frames at the last frame-rate update

    float yaw = 30.0f, pitch = 25.0f;  // degrees, changed by dragging
    float spin = 0.0f;                 // degrees, advanced by the animation
    float distance = 4.0f;             // from the eye to the model, changed by the wheel
    bool dragging = false;
    int lastX = 0, lastY = 0;
    int frames = 0;

    // The context has just been created: lighting and depth testing for this context.
    void ModelGLInit(TObject*) {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_NORMALIZE);
        const GLfloat specular[] = {0.6f, 0.6f, 0.6f, 1.0f};
        glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        glMaterialf(GL_FRONT, GL_SHININESS, 40.0f);
    }

    void ModelGLPaint(TObject*) {
        int w = Model->Width(), h = Model->Height() > 0 ? Model->Height() : 1;
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        double aspect = static_cast<double>(w) / h;
        glFrustum(-0.25 * aspect, 0.25 * aspect, -0.25, 0.25, 0.5, 50.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat light[] = {2.0f, 3.0f, 4.0f, 0.0f};  // fixed to the eye, not the model
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glClear(GL_DEPTH_BUFFER_BIT);
        glTranslatef(0.0f, 0.0f, -distance);
        glRotatef(pitch, 1.0f, 0.0f, 0.0f);
        glRotatef(yaw + spin, 0.0f, 1.0f, 0.0f);
        DrawTorus(1.0f, 0.4f, 48, 24);
        ++frames;
    }

    // A ring of quad strips around the tube's centre line, coloured along the ring.
    static void DrawTorus(float ring, float tube, int ringSteps, int tubeSteps) {
        const float pi2 = 6.2831853f;
        for (int i = 0; i < ringSteps; ++i) {
            glBegin(GL_QUAD_STRIP);
            for (int j = 0; j <= tubeSteps; ++j) {
                for (int k = 1; k >= 0; --k) {
                    float u = pi2 * static_cast<float>(i + k) / ringSteps, v = pi2 * static_cast<float>(j) / tubeSteps;
                    float nx = std::cos(u) * std::cos(v), ny = std::sin(v), nz = std::sin(u) * std::cos(v);
                    glColor3f(0.95f, 0.55f + 0.35f * std::cos(u), 0.25f + 0.25f * std::sin(u));
                    glNormal3f(nx, ny, nz);
                    glVertex3f(std::cos(u) * ring + nx * tube, ny * tube, std::sin(u) * ring + nz * tube);
                }
            }
            glEnd();
        }
    }

    void ModelMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
        if (Button != mbLeft) return;
        dragging = true;
        lastX = X;
        lastY = Y;
    }

    // The control keeps the mouse while the button is down, so the drag goes on outside it.
    void ModelMouseMove(TObject*, TShiftState, int X, int Y) {
        if (!dragging) return;
        yaw += 0.5f * static_cast<float>(X - lastX);
        pitch += 0.5f * static_cast<float>(Y - lastY);
        lastX = X;
        lastY = Y;
        Model->Invalidate();
    }

    void ModelMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
        if (Button == mbLeft) dragging = false;
    }

    void FormMouseWheel(TObject*, TShiftState, int WheelDelta, TPoint, bool& Handled) {
        distance *= std::pow(0.9f, static_cast<float>(WheelDelta) / WHEEL_DELTA);
        distance = distance < 2.0f ? 2.0f : distance > 20.0f ? 20.0f : distance;
        Model->Invalidate();
        Handled = true;
    }

    void AnimationTimer(TObject*) {
        spin += 1.5f;
        Model->Invalidate();
    }

    // The tool row's buttons take no focus: the keys stay with the model.
    void SaveButtonClick(TObject*) { SavePicture(); }
    void PrintButtonClick(TObject*) { PrintPicture(); }
    void AnimateBoxClick(TObject*) { Animation->SetEnabled(AnimateBox->Checked()); }

    // The model's menu: its Animate item shows the check box's state when the menu opens.
    void ModelMenuPopup(TObject*) { AnimateItem->SetChecked(AnimateBox->Checked()); }
    void AnimateItemClick(TObject*) { AnimateBox->Toggle(); }
    void ResetItemClick(TObject*) {
        yaw = 30.0f;
        pitch = 25.0f;
        spin = 0.0f;
        distance = 4.0f;
        Model->Invalidate();
    }

    // The frame rate keeps to the tool row's right edge as the window is resized.
    void ToolRowResize(TObject* Sender) {
        if (!FrameRate) return;  // the form file is still being read
        auto* row = static_cast<TPanel*>(Sender);
        FrameRate->SetLeft(row->Width() - FrameRate->Width() - 10);
    }

    // Once a second: the frames drawn since the last time.
    void FrameRateTimerTimer(TObject*) {
        FrameRate->SetCaption(std::to_string(frames - framesCounted) + " frames/s");
        framesCounted = frames;
    }

    // KeyPreview: the form sees every key before the focused control does. Space is taken here,
    // at its key-down, and kept from the control: a focused check box (after Alt+A, say) would
    // otherwise press itself at the key-up and undo the toggle.
    void FormKeyDown(TObject*, WORD& Key, TShiftState) {
        if (Key == VK_ESCAPE) Close();
        if (Key == VK_SPACE) {
            AnimateBox->Toggle();
            Key = 0;
        }
    }

    void FormKeyPress(TObject*, char& Key) {
        switch (Key) {
        case 's': case 'S': SavePicture(); break;
        case 'p': case 'P': PrintPicture(); break;
        default: return;
        }
        Key = 0;
    }

    void SavePicture() {
        std::string name;
        for (int n = 1; name.empty() || std::filesystem::exists(name); ++n) name = "viewer-" + std::to_string(n) + ".bmp";
        Model->SaveToFile(name);
        std::printf("Saved the picture to %s\n", name.c_str());
        std::fflush(stdout);
    }

    // On the default printer: the spooler's default queue when a CUPS server answers, else the
    // PDF file printer (LUMIVANE_PRINT_FILE, or lumivane-print.pdf in the current folder).
    void PrintPicture() {
        TPrinter* printer = Printer();
        printer->SetTitle("Lumivane viewer");
        Model->SetPrintScale(ps_PRINT_TO_FIT);
        Model->Print();
        if (printer->PrinterIndex() == printer->FilePrinterIndex())
            std::printf("Printed the picture to %s\n", printer->FilePrinter().FileName.c_str());
        else
            std::printf("Printed the picture on %s\n", printer->Printers()[printer->PrinterIndex()].c_str());
        std::fflush(stdout);
    }

    void FormClose(TObject*, TCloseAction&) {
        Animation->SetEnabled(false);
        std::printf("%d frames drawn\n", frames);
    }
};

TViewerForm* ViewerForm;

}  // namespace

int main() {
    if (GetSystemMetrics(SM_CMONITORS) == 0) {  // the windows would be off-screen surfaces
        std::fprintf(stderr, "viewer: needs an X display: set DISPLAY, or run it as "
                             "tools/testx/run-under-xvfb build/examples/viewer\n");
        return 2;
    }
    try {
        Application->Initialize();
        Application->CreateForm(ViewerForm);
        Application->Run();
    } catch (const EWindowSystemError& e) {
        std::fprintf(stderr, "viewer: %s\n", e.Message().c_str());  // the display went away
        return 1;
    } catch (const Exception& e) {
        Application->ShowException(e);
        return 1;
    }
    return 0;
}
