// A program outside the project: it sees only the installed headers and libraries.
#include <OpenGL.h>
#include <lumivane/Version.h>
#include <lumivane/vcl/Forms.hpp>  // the same header as <vcl/Forms.hpp>, by its full name

#include <cstdio>
#include <string>

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

static_assert(LUMIVANE_VERSION_NUMBER == LUMIVANE_MAKE_VERSION(LUMIVANE_VERSION_MAJOR, LUMIVANE_VERSION_MINOR,
                                                               LUMIVANE_VERSION_PATCH));

int main(int argc, char** argv) {
    // The header's version is the one the build was asked to expect (the project's).
    std::string version = std::to_string(LUMIVANE_VERSION_MAJOR) + "." + std::to_string(LUMIVANE_VERSION_MINOR) + "." +
                          std::to_string(LUMIVANE_VERSION_PATCH);
    if (version != LUMIVANE_VERSION || (argc > 1 && version != argv[1])) {
        std::printf("LUMIVANE_VERSION=%s, parts %s, expected %s\n", LUMIVANE_VERSION, version.c_str(),
                    argc > 1 ? argv[1] : "-");
        return 1;
    }
    RegisterClasses({TForm::StaticClass(), TOpenGL::StaticClass()});
    TForm* form = new TForm(nullptr);
    form->SetName("Form1");
    TOpenGL* gl = new TOpenGL(form);
    gl->SetName("OpenGL1");
    gl->SetParent(form);
    gl->SetGLDepthBits(24);
    std::string text = WriteComponentToString(form);
    delete form;
    TComponent* back = ReadComponentFromString(text);
    auto* gl2 = static_cast<TOpenGL*>(back->FindComponent("OpenGL1"));
    std::printf("GLDepthBits=%d\n", gl2 ? gl2->GLDepthBits() : -1);
    delete back;
    return gl2 && gl2->GLDepthBits() == 24 ? 0 : 1;
}
