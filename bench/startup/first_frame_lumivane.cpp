// Start-up to the first presented frame of a TOpenGL on whichever backend start-up chooses
// (LUMIVANE_BACKEND=headless|x11): a form with the control, shown and painted once.
#include <GL/gl.h>

#include <OpenGL.h>
#include <vcl/Forms.hpp>

#include "first_frame_signal.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

int main() {
    TForm* form = new TForm(nullptr);
    form->SetBounds(0, 0, 640, 480);
    TOpenGL* gl = new TOpenGL(form);
    gl->SetParent(form);
    gl->SetBounds(0, 0, 640, 480);
    gl->SetColorUsedForBackground(true);
    gl->SetColor(0x00336699);
    form->Show();
    gl->Repaint();
    glFinish();
    SayFirstFrame();
    delete form;
    return 0;
}
