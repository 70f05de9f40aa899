// lumivane-interactive: a form whose TOpenGL a TTimer repaints, run by Application->Run until the
// form closes, as any interactive program runs. The interactive tests start it on an X server of
// its own and take that server away under it.
//
// Prints "running" on stdout once it has presented a few frames. Exits 0 when the form was
// closed; 1 when the window system went away, with the reason (naming the display) on stderr.
#include <GL/gl.h>

#include <cstdio>

#include <OpenGL.h>
#include <vcl/ExtCtrls.hpp>
#include <vcl/Forms.hpp>

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

int main() {
    try {
        Application->Initialize();
        TForm* form = nullptr;
        Application->CreateForm(form);
        form->SetCaption("lumivane-interactive");
        TOpenGL* gl = new TOpenGL(form);
        gl->SetParent(form);
        gl->SetAlign(alClient);
        int frames = 0;
        gl->SetOnGLPaint([&frames](TObject*) {
            glClearColor(static_cast<float>(frames % 60) / 60.0f, 0.3f, 0.6f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            if (++frames == 10) {
                std::puts("running");
                std::fflush(stdout);
            }
        });
        TTimer* timer = new TTimer(form);
        timer->SetInterval(5);
        timer->SetOnTimer([gl](TObject*) { gl->Repaint(); });
        Application->Run();
    } catch (const EWindowSystemError& e) {
        std::fprintf(stderr, "lumivane-interactive: %s\n", e.Message().c_str());
        return 1;
    } catch (const Exception& e) {
        std::fprintf(stderr, "lumivane-interactive: %s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
