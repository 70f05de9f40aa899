/*
 * Puts a bitmap on a window by drawing its pixels into the back buffer and swapping. Show first
 * calls Prepare, which reuses the DC and context while the window stays the same and otherwise
 * releases them and starts again. It then reads the bitmap's bits, draws them and hands the thread
 * back to the context that was current. Release needs the window still to exist, because it
 * returns the DC by window handle.
 */
#include "controls/bitmap_face.hpp"

#include <GL/gl.h>

#include <vector>

namespace vcl {

bool BitmapFace::Prepare(HWND Window) {
    if (Window == window_ && context_) return true;
    Release();
    window_ = Window;
    dc_ = GetDC(Window);
    if (!dc_) return false;
    // A window's pixel format can be set only once, so one that is already there is kept.
    if (GetPixelFormat(dc_) == 0) {
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.iPixelType = PFD_TYPE_RGBA;
        pfd.cColorBits = 24;
        const int format = ChoosePixelFormat(dc_, &pfd);
        if (format == 0 || !SetPixelFormat(dc_, format, &pfd)) return false;
    }
    context_ = wglCreateContext(dc_);
    return context_ != nullptr;
}

void BitmapFace::Release() {
    if (context_) {
        if (wglGetCurrentContext() == context_) wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context_);
    }
    if (dc_) ReleaseDC(window_, dc_);
    window_ = nullptr;
    dc_ = nullptr;
    context_ = nullptr;
}

bool BitmapFace::Show(HWND Window, TBitmap& Face) {
    if (!Prepare(Window)) return false;
    // The bitmap as 32-bit rows from the bottom up: what glDrawPixels reads from the lower left.
    unsigned headerSize = 0, imageSize = 0;
    GetDIBSizes(Face.Handle(), headerSize, imageSize);
    std::vector<unsigned char> header(headerSize), bits(imageSize);
    if (!GetDIB(Face.Handle(), nullptr, header.data(), bits.data())) return false;
    const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(header.data());
    // glDrawPixels is told to read four bytes a pixel, so another depth would be misread. Leaving
    // here comes before any change of the current context.
    if (info->biBitCount != 32) return false;

    const HGLRC previousContext = wglGetCurrentContext();
    const HDC previousDC = wglGetCurrentDC();
    if (!wglMakeCurrent(dc_, context_)) return false;
    glViewport(0, 0, Face.Width(), Face.Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    // With both matrices at identity, (-1, -1) is the lower left corner of the viewport, where the
    // first bitmap row belongs.
    glRasterPos2f(-1.0f, -1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(Face.Width(), Face.Height(), GL_BGRA, GL_UNSIGNED_BYTE, bits.data());
    const bool shown = SwapBuffers(dc_) != FALSE;
    if (previousContext) wglMakeCurrent(previousDC, previousContext);
    else wglMakeCurrent(nullptr, nullptr);
    return shown;
}

}  // namespace vcl
