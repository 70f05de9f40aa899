/*
 * Shows a block of 32-bit pixels in a window through OpenGL. The constructor sets the window's
 * pixel format and makes a context; if either fails, failure_ holds the reason and Show does
 * nothing. Each Show makes that context current, draws, swaps the buffers and gives the thread its
 * former context back.
 */
#include "menus/window_picture.hpp"

#include <GL/gl.h>

namespace vcl::menus {
namespace {

// Restores the thread's current context on leaving (a TOpenGL's, usually).
class KeepCurrent {
public:
    KeepCurrent() : dc_(wglGetCurrentDC()), context_(wglGetCurrentContext()) {}
    // With no former context, both arguments are null, which leaves the thread with none current.
    ~KeepCurrent() { wglMakeCurrent(context_ ? dc_ : nullptr, context_); }

private:
    HDC dc_;
    HGLRC context_;
};

}  // namespace

WindowPicture::WindowPicture(HWND window) : window_(window), dc_(GetDC(window)) {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    const int format = dc_ ? ChoosePixelFormat(dc_, &pfd) : 0;
    if (!format || !SetPixelFormat(dc_, format, &pfd)) {
        failure_ = "the window got no pixel format to draw its picture with";
        return;
    }
    context_ = wglCreateContext(dc_);
    if (!context_) failure_ = "the window got no rendering context to draw its picture with";
}

WindowPicture::~WindowPicture() {
    // The context goes before the DC it was made for.
    if (context_) wglDeleteContext(context_);
    if (dc_) ReleaseDC(window_, dc_);
}

void WindowPicture::Show(const std::uint32_t* pixels, int width, int height) {
    if (!context_ || !pixels || width <= 0 || height <= 0) return;
    // Declared before the switch, so every way out restores the former context.
    KeepCurrent keep;
    if (!wglMakeCurrent(dc_, context_)) return;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Zero means rows are exactly width pixels long, without padding.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Rows top-down: from the top-left corner, drawn downwards.
    glRasterPos2f(-1.0f, 1.0f);
    // OpenGL draws rows upwards; the negative zoom turns that round.
    glPixelZoom(1.0f, -1.0f);
    glDrawPixels(width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glPixelZoom(1.0f, 1.0f);
    SwapBuffers(dc_);
}

}  // namespace vcl::menus
