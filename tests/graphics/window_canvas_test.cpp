// A window's canvas reads what the window shows (its last presented frame), and a bitmap's
// canvas copies it, as a capture of an OpenGL window does.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "vcl/Graphics.hpp"
#include "win32/gdi_bitmap.hpp"
#include "win32/handles.hpp"

using namespace vcl;

namespace {

const char* WindowClass() {
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "GraphicsTestWindow";
        RegisterClassA(&wc);
        return "GraphicsTestWindow";
    }();
    return name;
}

// A window with a double-buffered true-colour OpenGL context current on it.
struct GLWindow {
    HWND hwnd = nullptr;
    HDC dc = nullptr;
    HGLRC rc = nullptr;

    GLWindow(int w, int h) {
        hwnd = CreateWindowExA(0, WindowClass(), "canvas", WS_VISIBLE, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
        dc = GetDC(hwnd);
        PIXELFORMATDESCRIPTOR pfd{};
        const int count = DescribePixelFormat(dc, 1, sizeof pfd, &pfd);
        for (int i = 1; i <= count; ++i) {
            DescribePixelFormat(dc, i, sizeof pfd, &pfd);
            if (pfd.iPixelType == PFD_TYPE_RGBA && pfd.cRedBits == 8 && (pfd.dwFlags & PFD_DOUBLEBUFFER) &&
                !(pfd.dwFlags & PFD_NEED_PALETTE)) {
                SetPixelFormat(dc, i, &pfd);
                break;
            }
        }
        rc = wglCreateContext(dc);
        wglMakeCurrent(dc, rc);
    }
    ~GLWindow() {
        wglMakeCurrent(nullptr, nullptr);
        if (rc) wglDeleteContext(rc);
        if (dc) ReleaseDC(hwnd, dc);
        if (hwnd) DestroyWindow(hwnd);
    }
    // Top half red, bottom half blue; presented.
    void DrawRedOverBlue(int w, int h) {
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, h / 2, w, h - h / 2);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        SwapBuffers(dc);
    }
};

int LiveDCs() { return win32::LiveHandleCount(win32::HandleKind::DC); }

TEST(WindowCanvas, ReadsTheLastPresentedFrameAndCopiesIntoABitmap) {
    const int dcs = LiveDCs(), bitmaps = win32::LiveBitmapCount();
    {
        GLWindow window(40, 30);
        ASSERT_NE(window.rc, nullptr);
        window.DrawRedOverBlue(40, 30);
        glClearColor(0, 1, 0, 1);  // drawn but never presented: the canvas must not see it
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();

        TWindowCanvas canvas(window.hwnd);
        EXPECT_EQ(canvas.GetPixel(5, 2), clRed);
        EXPECT_EQ(canvas.GetPixel(39, 29), clBlue);

        TBitmap capture;
        capture.SetWidth(40);
        capture.SetHeight(30);
        const TRect r = Rect(0, 0, 40, 30);
        capture.Canvas()->CopyRect(r, &canvas, r);
        EXPECT_EQ(capture.Canvas()->GetPixel(0, 0), clRed);
        EXPECT_EQ(capture.Canvas()->GetPixel(20, 14), clRed);
        EXPECT_EQ(capture.Canvas()->GetPixel(20, 15), clBlue);

        // As a printed capture sees it: a 32-bit DIB whose first row is the bottom one.
        unsigned headerSize = 0, imageSize = 0;
        GetDIBSizes(capture.Handle(), headerSize, imageSize);
        std::vector<std::uint8_t> info(headerSize), bits(imageSize);
        ASSERT_TRUE(GetDIB(capture.Handle(), nullptr, info.data(), bits.data()));
        EXPECT_EQ(bits[0], 0xFF) << "blue first";
        EXPECT_EQ(bits[imageSize - 2], 0xFF) << "red last";
    }
    EXPECT_EQ(LiveDCs(), dcs);
    EXPECT_EQ(win32::LiveBitmapCount(), bitmaps);
}

// A control's window may be destroyed and created again; the canvas asks for the window each
// time it needs a DC, so it follows.
TEST(WindowCanvas, FollowsAWindowThatIsCreatedAgain) {
    const int dcs = LiveDCs();
    {
        auto window = std::make_unique<GLWindow>(8, 8);
        TWindowCanvas canvas([&] { return window->hwnd; });
        window->DrawRedOverBlue(8, 8);
        EXPECT_EQ(canvas.GetPixel(1, 1), clRed);
        window.reset();  // the window and every DC on it die
        window = std::make_unique<GLWindow>(8, 8);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(window->dc);
        EXPECT_EQ(canvas.GetPixel(1, 1), clLime);
    }
    EXPECT_EQ(LiveDCs(), dcs);
}

// A window without a pixel format takes GDI drawing into its own picture: what the canvas draws
// there is what the same drawing gives on a bitmap, pixel for pixel, and reading the window gives
// it back. A window with a format keeps showing what OpenGL presented.
void DrawScene(TCanvas* c) {
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, 60, 40));
    c->Pen()->SetColor(clNavy);
    c->Brush()->SetColor(clYellow);
    c->Rectangle(4, 4, 30, 20);
    c->Pen()->SetColor(clRed);
    c->MoveTo(0, 39);
    c->LineTo(59, 39);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clBlack);
    c->TextOut(32, 6, "Ag");
}

TEST(WindowCanvas, DrawsOnAWindowWithoutPixelFormatAsOnABitmap) {
    const int dcs = LiveDCs();
    {
        HWND hwnd = CreateWindowExA(0, WindowClass(), "plain", WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr, nullptr,
                                    nullptr);
        ASSERT_NE(hwnd, nullptr);
        TWindowCanvas canvas(hwnd);
        EXPECT_EQ(canvas.GetPixel(10, 10), clBlack) << "nothing drawn yet";
        DrawScene(&canvas);
        TBitmap expected;
        expected.SetWidth(60);
        expected.SetHeight(40);
        DrawScene(expected.Canvas());

        int differing = 0, textPixels = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const TColor got = canvas.GetPixel(x, y);
                differing += got != expected.Canvas()->GetPixel(x, y);
                textPixels += x >= 32 && y < 30 && got != ColorToRGB(clBtnFace);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(textPixels, 10) << "the text was drawn";
        EXPECT_EQ(canvas.GetPixel(4, 4), clNavy);
        EXPECT_EQ(canvas.GetPixel(10, 10), clYellow);
        EXPECT_EQ(canvas.GetPixel(30, 10), ColorToRGB(clBtnFace)) << "the right edge lies outside";
        EXPECT_EQ(canvas.GetPixel(20, 39), clRed);
        EXPECT_EQ(canvas.GetPixel(60, 10), clBlack) << "outside the window";

        // A resize keeps what still fits; the new part is black.
        SetWindowPos(hwnd, nullptr, 0, 0, 80, 40, SWP_NOZORDER | SWP_NOMOVE);
        EXPECT_EQ(canvas.GetPixel(10, 10), clYellow);
        EXPECT_EQ(canvas.GetPixel(70, 10), clBlack);
        canvas.SetHandle(nullptr);
        DestroyWindow(hwnd);
    }
    EXPECT_EQ(LiveDCs(), dcs);
}

TEST(WindowCanvas, LeavesAnOpenGLWindowAsOpenGLDrewIt) {
    GLWindow window(20, 20);
    ASSERT_NE(window.rc, nullptr);
    window.DrawRedOverBlue(20, 20);
    TWindowCanvas canvas(window.hwnd);
    canvas.Brush()->SetColor(clLime);
    canvas.FillRect(Rect(0, 0, 20, 20));
    EXPECT_EQ(canvas.GetPixel(5, 2), clRed);
    EXPECT_EQ(canvas.GetPixel(5, 18), clBlue);
}

}  // namespace
