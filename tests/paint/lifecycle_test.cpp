// Window and context lifecycle, the pixel format and palette, and the calls of the paint cycle,
// counted by the recording decorator around the real headless backend.
#include "paint_fixture.hpp"

#include "testing/recording_backend.hpp"
#include "win32/handles.hpp"

namespace {

using A = TOpenGLAccess;
using vcl::backends::InstallRecorder;
using vcl::backends::Operation;
using vcl::backends::RecordingBackend;
using vcl::backends::RemoveRecorder;
using vcl::win32::Win32Call;
using vcl::win32::HandleKind;
using vcl::win32::LiveHandleCount;

class Recorded : public PaintTest {
protected:
    void SetUp() override {
        rec = &InstallRecorder();
        PaintTest::SetUp();
    }
    void TearDown() override {
        PaintTest::TearDown();
        RemoveRecorder();
    }
    RecordingBackend* rec = nullptr;
};

TEST_F(Recorded, PixelFormatIsAppliedAtCreationAndOnceAfterAChange) {
    Show();
    EXPECT_EQ(rec->Calls(Win32Call::SetPixelFormat), 1);
    gl->Repaint();
    gl->Repaint();
    EXPECT_EQ(rec->Calls(Win32Call::SetPixelFormat), 1);

    gl->SetGLDepthBits(16);  // marks, and its own Repaint applies it
    EXPECT_FALSE(A::PixelFormatChanged(*gl));
    EXPECT_EQ(rec->Calls(Win32Call::SetPixelFormat), 2);
    gl->Repaint();
    gl->Repaint();
    EXPECT_EQ(rec->Calls(Win32Call::SetPixelFormat), 2);
    // The window kept its first format: the second one was refused.
    EXPECT_EQ(rec->Calls(Operation::SetSurfaceFormat), 1);

    gl->SetColorUsedForBackground(true);  // repaints without touching the format
    EXPECT_EQ(rec->Calls(Win32Call::SetPixelFormat), 2);
}

TEST_F(Recorded, PropertiesLoadedBeforeTheWindowApplyTwice) {
    gl->SetGLColorBits(24);  // no window yet: only marks
    EXPECT_TRUE(A::PixelFormatChanged(*gl));
    Show();  // creation applies it once; the mark survives creation
    EXPECT_EQ(rec->Calls(Win32Call::SetPixelFormat), 1);
    EXPECT_TRUE(A::PixelFormatChanged(*gl));
    gl->Repaint();
    EXPECT_FALSE(A::PixelFormatChanged(*gl));
    EXPECT_EQ(rec->Calls(Win32Call::SetPixelFormat), 2);
}

TEST_F(Recorded, MakesCurrentOnlyWhenAnotherContextIsCurrent) {
    TOpenGL* other = new TOpenGL(form);
    other->SetParent(form);
    other->SetBounds(0, 0, 16, 16);
    Show();
    gl->Repaint();
    rec->ResetCounts();
    for (int i = 0; i < 5; ++i) gl->Repaint();
    EXPECT_EQ(rec->Calls(Win32Call::wglMakeCurrent), 0);
    for (int i = 0; i < 5; ++i) {
        other->Repaint();
        gl->Repaint();
    }
    EXPECT_EQ(rec->Calls(Win32Call::wglMakeCurrent), 10);
    EXPECT_EQ(wglGetCurrentContext(), A::GLRC(*gl));
}

TEST_F(Recorded, OneSwapPerPaintAfterOnGLPaint) {
    int swapsSeenInPaint = -1;
    gl->SetOnGLPaint([&](TObject*) { swapsSeenInPaint = rec->Calls(Win32Call::SwapBuffers); });
    Show();
    rec->ResetCounts();
    for (int i = 1; i <= 3; ++i) {
        gl->Repaint();
        EXPECT_EQ(swapsSeenInPaint, i - 1);
        EXPECT_EQ(rec->Calls(Win32Call::SwapBuffers), i);
    }
    // Without f_DOUBLEBUFFER in the requested flags there is no swap at all.
    gl->SetGLFlags(TGLFlags{f_DRAW_TO_WINDOW, f_SUPPORT_OPENGL});
    rec->ResetCounts();
    gl->Repaint();
    gl->Repaint();
    EXPECT_EQ(rec->Calls(Win32Call::SwapBuffers), 0);
}

TEST_F(Recorded, FailedContextStillRaisesOnGLInitWithNothingCurrent) {
    rec->Fail(Operation::CreateContext);
    int inits = 0;
    HGLRC currentInInit = reinterpret_cast<HGLRC>(1);
    gl->SetOnGLInit([&](TObject* s) {
        ++inits;
        currentInInit = wglGetCurrentContext();
        EXPECT_EQ(s, gl);
    });
    wglMakeCurrent(nullptr, nullptr);
    rec->ResetCounts();
    Show();
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(currentInInit, nullptr);
    EXPECT_EQ(A::GLRC(*gl), nullptr);
    EXPECT_EQ(rec->Calls(Win32Call::wglMakeCurrent), 0);
    gl->Repaint();  // paints without a context: nothing made current, nothing fails
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    rec->HealAll();
}

TEST_F(Recorded, GrantedPaletteFormatBuildsTheEvenPalette) {
    rec->OfferOnlyPaletteFormats(true);
    gl->SetGLColorBits(8);
    Show();
    HPALETTE first = A::Palette(*gl);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<TControl*>(gl)->GetPalette(), first);  // what the platform asks for
    PALETTEENTRY e[256];
    ASSERT_EQ(GetPaletteEntries(first, 0, 256, e), 256u);
    auto rgb = [](const PALETTEENTRY& p) { return std::vector<int>{p.peRed, p.peGreen, p.peBlue, p.peFlags}; };
    EXPECT_EQ(rgb(e[0]), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(rgb(e[1]), (std::vector<int>{36, 0, 0, 0}));
    EXPECT_EQ(rgb(e[73]), (std::vector<int>{36, 36, 85, 0}));
    EXPECT_EQ(rgb(e[255]), (std::vector<int>{255, 255, 255, 0}));
    // The LOGPALETTE came from the process heap and went back to it.
    EXPECT_EQ(LiveHandleCount(HandleKind::HeapBlock), 0);

    // The window refuses a second format: the palette stays as it is.
    gl->SetGLDepthBits(16);
    EXPECT_EQ(A::Palette(*gl), first);

    // On a window that accepts the format, a new palette replaces the old one, which is deleted.
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "PlainWindow";
    RegisterClassA(&wc);
    HWND fresh = CreateWindowExA(0, "PlainWindow", "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(fresh, nullptr);
    HDC ownDC = A::DC(*gl);
    HDC freshDC = GetDC(fresh);
    A::SetDC(*gl, freshDC);
    A::SetControlPixelFormat(*gl);
    HPALETTE second = A::Palette(*gl);
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(GetObjectType(first), 0u);
    ReleaseDC(fresh, freshDC);
    DestroyWindow(fresh);

    // A format that needs no palette drops the one there is.
    rec->OfferOnlyPaletteFormats(false);
    gl->SetGLColorBits(32);  // its paint re-applies on the control's own window, which refuses
    EXPECT_EQ(A::Palette(*gl), second);
    HWND plain = CreateWindowExA(0, "PlainWindow", "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    HDC plainDC = GetDC(plain);
    A::SetDC(*gl, plainDC);
    A::SetControlPixelFormat(*gl);
    EXPECT_EQ(A::Palette(*gl), nullptr);
    EXPECT_EQ(GetObjectType(second), 0u);
    A::SetDC(*gl, ownDC);
    ReleaseDC(plain, plainDC);
    DestroyWindow(plain);
}

TEST_F(PaintTest, PaletteFormatShowsPaletteColours) {
    // A 3-3-2 format: what the window shows is the palette entry the pixel falls on.
    auto& rec = InstallRecorder();
    rec.OfferOnlyPaletteFormats(true);
    gl->SetGLColorBits(8);
    gl->SetColorUsedForBackground(true);
    gl->SetColor(0x00336699);
    Show();
    gl->Repaint();
    TColor shown = Centre();
    // The top bits pick the entry: red 0x99 -> 4 of 7 (145), green 0x66 -> 3 of 7 (109), blue
    // 0x33 -> 0 of 3 (0).
    EXPECT_EQ(shown, static_cast<TColor>(145 | 109 << 8)) << std::hex << shown;
    rec.OfferOnlyPaletteFormats(false);
    RemoveRecorder();
}

TEST_F(PaintTest, DestroyingOneWindowLeavesNoContextCurrent) {
    TOpenGL* other = new TOpenGL(form);
    other->SetParent(form);
    other->SetBounds(0, 0, 16, 16);
    Show();
    other->Repaint();
    gl->Repaint();
    ASSERT_EQ(wglGetCurrentContext(), A::GLRC(*gl));
    delete other;  // its WM_DESTROY makes none current, though the current one was not its own
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    gl->Repaint();
    EXPECT_EQ(wglGetCurrentContext(), A::GLRC(*gl));
}

TEST_F(PaintTest, RecreationRaisesOnGLInitOnAFreshContext) {
    std::vector<HGLRC> contexts;
    gl->SetOnGLInit([&](TObject*) { contexts.push_back(wglGetCurrentContext()); });
    Show();
    HDC oldDC = A::DC(*gl);
    HGLRC oldRC = A::GLRC(*gl);
    gl->RecreateWnd();
    ASSERT_EQ(contexts.size(), 2u);
    EXPECT_EQ(contexts[0], oldRC);
    EXPECT_EQ(contexts[1], A::GLRC(*gl));
    EXPECT_NE(contexts[1], nullptr);
    EXPECT_NE(contexts[1], oldRC);
    // The destroyed window's handles are dead.
    EXPECT_FALSE(wglMakeCurrent(oldDC, oldRC));
    EXPECT_FALSE(wglDeleteContext(oldRC));
    EXPECT_EQ(GetDeviceCaps(oldDC, LOGPIXELSX), 0);
    gl->Repaint();
    EXPECT_EQ(wglGetCurrentContext(), A::GLRC(*gl));
}

TEST(Lifecycle, ThousandRecreationsLeakNothing) {
    TForm* form = new TForm(nullptr);
    TOpenGL* gl = new TOpenGL(form);
    gl->SetParent(form);
    gl->SetBounds(0, 0, 16, 16);
    form->Show();
    int inits = 0;
    gl->SetOnGLInit([&](TObject*) { ++inits; });
    for (int i = 0; i < 1000; ++i) {
        gl->RecreateWnd();
        gl->Repaint();
    }
    EXPECT_EQ(inits, 1000);
    delete form;
    for (HandleKind k : {HandleKind::Window, HandleKind::DC, HandleKind::GLRC, HandleKind::Palette,
                         HandleKind::Bitmap, HandleKind::HeapBlock})
        EXPECT_EQ(LiveHandleCount(k), 0) << static_cast<int>(k);
}

}  // namespace

namespace {

TEST_F(PaintTest, AnExceptionInOnGLPaintEndsThePaintBeforeTheSwap) {
    auto& rec = InstallRecorder();
    bool raise = false;
    gl->SetOnGLPaint([&](TObject*) {
        if (raise) throw Exception("drawing failed");
    });
    Show();
    gl->Repaint();
    int dcs = LiveHandleCount(HandleKind::DC);
    rec.ResetCounts();
    raise = true;
    // The format is re-applied at the setter's paint, which then fails: nothing catches it.
    EXPECT_THROW(gl->SetGLDepthBits(16), Exception);
    EXPECT_EQ(rec.Calls(Win32Call::SetPixelFormat), 1);
    EXPECT_EQ(rec.Calls(Win32Call::SwapBuffers), 0);
    EXPECT_FALSE(TOpenGLAccess::PixelFormatChanged(*gl));  // cleared before, not retried
    EXPECT_EQ(LiveHandleCount(HandleKind::DC), dcs);       // the paint DC went back
    raise = false;
    gl->Repaint();
    EXPECT_EQ(rec.Calls(Win32Call::SetPixelFormat), 1);
    EXPECT_EQ(rec.Calls(Win32Call::SwapBuffers), 1);
    RemoveRecorder();
}

}  // namespace

namespace {

PIXELFORMATDESCRIPTOR Granted(TOpenGL& g, int* index = nullptr) {
    PIXELFORMATDESCRIPTOR pfd{};
    int i = GetPixelFormat(TOpenGLAccess::DC(g));
    if (index) *index = i;
    DescribePixelFormat(TOpenGLAccess::DC(g), i, sizeof pfd, &pfd);
    return pfd;
}

TEST_F(PaintTest, TheRequestFollowsTheProperties) {
    // The default request: double-buffered RGBA, 32 colour bits, 32 depth bits, stencil 8.
    Show();
    PIXELFORMATDESCRIPTOR d = Granted(*gl);
    EXPECT_EQ(d.dwFlags & (PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL),
              DWORD(PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL));
    EXPECT_EQ(d.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(d.cColorBits, 32);
    EXPECT_EQ(d.cDepthBits, 24);  // the deepest buffer that comes with the stencil asked for
    EXPECT_EQ(d.cStencilBits, 8);
    EXPECT_EQ(d.cRedBits, 8);
    EXPECT_EQ(d.cRedShift, 16);
}

TEST_F(PaintTest, ChangedPropertiesBeforeTheWindowShapeTheRequest) {
    gl->SetGLFlags(TGLFlags{f_DRAW_TO_WINDOW, f_SUPPORT_OPENGL});
    gl->SetGLDepthBits(0);
    Show();
    PIXELFORMATDESCRIPTOR d = Granted(*gl);
    EXPECT_EQ(d.dwFlags & PFD_DOUBLEBUFFER, 0u);
    EXPECT_EQ(d.cStencilBits, 8);
}

TEST_F(PaintTest, ARequestNothingMatchesGetsFormatOne) {
    gl->SetGLFlags(TGLFlags{f_DOUBLEBUFFER, f_DRAW_TO_WINDOW, f_SUPPORT_OPENGL, f_STEREO});  // no stereo here
    Show();
    int index = 0;
    Granted(*gl, &index);
    EXPECT_EQ(index, 1);
}

TEST_F(PaintTest, ClippingStylesAreAddedAfterTheInheritedCreation) {
    LONG styleInInit = 0;
    gl->SetOnGLInit([&](TObject* s) { styleInInit = GetWindowLongA(static_cast<TOpenGL*>(s)->Handle(), GWL_STYLE); });
    Show();
    EXPECT_EQ(styleInInit & WS_CLIPCHILDREN, 0) << "added only once the window exists";
    EXPECT_EQ(GetWindowLongA(gl->Handle(), GWL_STYLE) & 0x06000000, 0x06000000);
}

TEST_F(PaintTest, DestroyingTheWindowDeletesThePalette) {
    auto& rec = InstallRecorder();
    rec.OfferOnlyPaletteFormats(true);
    int before = LiveHandleCount(HandleKind::Palette);
    gl->SetGLColorBits(8);
    Show();
    EXPECT_EQ(LiveHandleCount(HandleKind::Palette), before + 1);
    for (int i = 0; i < 10; ++i) gl->RecreateWnd();
    EXPECT_EQ(LiveHandleCount(HandleKind::Palette), before + 1);
    gl->DestroyHandle();
    EXPECT_EQ(LiveHandleCount(HandleKind::Palette), before);
    EXPECT_EQ(TOpenGLAccess::Palette(*gl), nullptr);
    rec.OfferOnlyPaletteFormats(false);
    RemoveRecorder();
}

TEST_F(PaintTest, LoadedIntoAShownFormTheWindowIsMadeWithTheLoadedProperties) {
    RegisterClass(TOpenGL::StaticClass());
    Show();
    const std::string text =
        "object Form1: TForm\n"
        "  object Loaded1: TOpenGL\n"
        "    Width = 32\n"
        "    Height = 32\n"
        "    GLFlags = [f_DRAW_TO_WINDOW, f_SUPPORT_OPENGL]\n"
        "  end\n"
        "end\n";
    ReadComponentFromString(text, form);
    auto* loaded = static_cast<TOpenGL*>(form->FindComponent("Loaded1"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->HandleAllocated());
    EXPECT_EQ(Granted(*loaded).dwFlags & PFD_DOUBLEBUFFER, 0u);  // the loaded flags, not the defaults
}

}  // namespace
