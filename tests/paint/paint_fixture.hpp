// A form with one TOpenGL on the real headless backend, and helpers to read what it shows.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>

#include <vcl/Forms.hpp>

#include "../component/gl_access.hpp"
#include "win32/dc.hpp"

// What the control's window shows at (x, y), as a TColor (0x00BBGGRR).
inline TColor ShownColor(TWinControl* c, int x, int y) {
    std::uint32_t px = 0;
    if (!vcl::win32::ReadWindowPixels(c->Handle(), x, y, 1, 1, &px, 4)) return -1;
    return static_cast<TColor>((px >> 16 & 0xFF) | (px & 0xFF00) | (px & 0xFF) << 16);
}

// An OnGLPaint that fills the left half of the control with red, over whatever was cleared.
inline void DrawRedLeftHalf(TObject* Sender) {
    auto* g = static_cast<TOpenGL*>(Sender);
    glViewport(0, 0, g->Width(), g->Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3ub(255, 0, 0);
    glRectf(-1.0f, -1.0f, 0.0f, 1.0f);
}

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = new TForm(nullptr);
        form->SetName("Form1");
        form->SetBounds(0, 0, 64, 48);
        gl = new TOpenGL(form);
        gl->SetName("OpenGL1");
        gl->SetParent(form);
        gl->SetBounds(0, 0, 64, 48);
    }
    void TearDown() override { delete form; }

    // Creates the windows: pixel format, context, OnGLInit.
    void Show() { form->Show(); }
    TColor Centre() { return ShownColor(gl, 32, 24); }

    TForm* form = nullptr;
    TOpenGL* gl = nullptr;
};
