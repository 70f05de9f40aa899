// bench_window_paths' control rows: a form filled by a TOpenGL on whichever backend and GL path
// start-up chooses (the parent sets LUMIVANE_BACKEND and LUMIVANE_X11_GL). Each turn makes a new
// form at the screen's left edge and deletes it afterwards. After each frame the messages are
// pumped, as a program's message loop does (the window system's events would otherwise pile up).
//   clear + present   Repaint: paint message, background rule, clear, SwapBuffers
//   small scene       the same with OnGLPaint drawing the small scene
//   capture           GetOpenGLBmp: a fresh paint read into a new bitmap
#include <GL/gl.h>

#include <memory>
#include <string>

#include <OpenGL.h>
#include <vcl/Forms.hpp>
#include <vcl/Graphics.hpp>

#include "window_paths/frame_work.hpp"
#include "window_paths/turns.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

class ControlRow : public windowpaths::TurnSurface {
public:
    ControlRow(int w, int h) : w_(w), h_(h) {
        form_ = new TForm(nullptr);
        form_->SetBounds(0, 0, w, h);
        gl_ = new TOpenGL(form_);
        gl_->SetParent(form_);
        gl_->SetBounds(0, 0, w, h);
        gl_->SetColorUsedForBackground(true);
        gl_->SetColor(0x00336699);
        gl_->SetOnGLPaint([this](TObject*) {
            if (scene_) windowpaths::DrawSmallScene(w_, h_, frame_++);
        });
        form_->Show();
        Paint(false);
    }
    // A paint left the control's context current: GL answers.
    bool Ok() const { return glGetString(GL_RENDERER) != nullptr; }
    ~ControlRow() override {
        delete form_;
        Application->ProcessMessages();
    }

    void Clear() override { Paint(false); }
    void Scene() override { Paint(true); }
    void Capture() override {
        scene_ = false;  // the capture's paint is a clear, as the raw rows' is
        std::unique_ptr<TBitmap> bmp(gl_->GetOpenGLBmp());
        Application->ProcessMessages();
    }

private:
    void Paint(bool scene) {
        scene_ = scene;
        gl_->Repaint();
        Application->ProcessMessages();
    }

    TForm* form_;
    TOpenGL* gl_;
    int w_, h_, frame_ = 0;
    bool scene_ = false;
};

}  // namespace

int main() {
    return windowpaths::ServeTurns([](int w, int h, std::string& why) -> std::unique_ptr<windowpaths::TurnSurface> {
        try {
            auto row = std::make_unique<ControlRow>(w, h);
            if (row->Ok()) return row;
            why = "the control has no rendering context";
            return nullptr;
        } catch (const std::exception& e) {
            why = e.what();
            return nullptr;
        }
    });
}
