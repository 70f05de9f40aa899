// A program outside the project: it sees only the installed headers and libraries.
#include <OpenGL.h>
#include <vcl/Forms.hpp>

#include <cstdio>

int main() {
    RegisterClasses({TForm::StaticClass(), TOpenGL::StaticClass()});
    TForm* form = new TForm(nullptr);
    form->SetName("Form1");
    TOpenGL* gl = new TOpenGL(form);
    gl->SetName("OpenGL1");
    gl->SetParent(form);
    gl->GLDepthBits(24);
    std::string text = WriteComponentToString(form);
    delete form;
    TComponent* back = ReadComponentFromString(text);
    auto* gl2 = static_cast<TOpenGL*>(back->FindComponent("OpenGL1"));
    std::printf("GLDepthBits=%d\n", gl2 ? gl2->GLDepthBits() : -1);
    delete back;
    return gl2 && gl2->GLDepthBits() == 24 ? 0 : 1;
}
