// Properties are spelt one way, the framework's: X() reads, SetX(v) writes, events too. The
// spellings that once worked beside it (a one-argument X(v), assigning an event field) must not
// come back, since two ways to set a property let callers drift apart; these checks fail to
// compile the moment one does.
#include <gtest/gtest.h>

#include <utility>

#include <vcl/Forms.hpp>
#include <vcl/Graphics.hpp>

#include "gl_access.hpp"

namespace {

TNotifyEvent handler;

// The one spelling, on the control and on the framework's classes.
static_assert(requires(TOpenGL* g) {
    g->GLDepthBits();
    g->SetGLDepthBits(short(24));
    g->ColorUsedForBackground();
    g->SetColorUsedForBackground(true);
    g->PixelsPerInch();
    g->SetPixelsPerInch(96);
    g->OnGLPaint();
    g->SetOnGLPaint(handler);
    g->OnGLInit();
    g->SetOnGLInit(handler);
    g->OnResize();
    g->SetOnResize(handler);
    g->SetColor(clNavy);
});
static_assert(requires(TForm* f, TFont* font, TApplication* app, TScreen* screen, Exception* e) {
    f->OnShow();
    f->SetOnShow(handler);
    f->OnClick();
    f->SetOnClick(handler);
    font->OnChange();
    font->SetOnChange(handler);
    app->OnIdle();
    screen->PixelsPerInch();
    screen->SetPixelsPerInch(96);
    e->Message();
    e->SetMessage("x");
});

// The spellings that are gone. (Each is a concept over the class so that a spelling that does
// not compile counts as absent instead of stopping the build.)
template <class G> concept SetByCall = requires(G* g) { g->GLDepthBits(short(24)); };
template <class G> concept BackgroundByCall = requires(G* g) { g->ColorUsedForBackground(true); };
template <class G> concept GLPaintByCall = requires(G* g) { g->OnGLPaint(handler); };
template <class G> concept GLInitByCall = requires(G* g) { g->OnGLInit(handler); };
template <class C> concept ResizeField = requires(C* c) { c->OnResize = handler; };
template <class C> concept ShowField = requires(C* c) { c->OnShow = handler; };
template <class C> concept KeyDownField = requires(C* c) { c->OnKeyDown = TKeyEvent(); };
template <class F> concept ChangeField = requires(F* f) { f->OnChange = handler; };
template <class S> concept PixelsPerInchField = requires(S* s) { s->PixelsPerInch = 96; };
template <class E> concept MessageField = requires(E* e) { e->Message = "x"; };
static_assert(!SetByCall<TOpenGL> && !BackgroundByCall<TOpenGL> && !GLPaintByCall<TOpenGL> && !GLInitByCall<TOpenGL>);
static_assert(!ResizeField<TOpenGL> && !ResizeField<TForm> && !ShowField<TForm> && !KeyDownField<TForm>);
static_assert(!ChangeField<TFont> && !PixelsPerInchField<TScreen> && !MessageField<Exception>);
// The concepts do see those spellings where they exist.
struct OldSpelling {
    TNotifyEvent OnResize;
    void GLDepthBits(short) {}
};
static_assert(ResizeField<OldSpelling> && SetByCall<OldSpelling>);

// Setting a handler through the setter is what runs and what a form file writes.
TEST(PropertySpelling, AHandlerSetBySetOnXIsTheOneThatRuns) {
    TForm form(nullptr);
    auto* gl = new TOpenGL(&form);
    int resizes = 0;
    gl->SetOnResize([&](TObject*) { ++resizes; });
    gl->SetParent(&form);
    gl->SetBounds(0, 0, 40, 30);
    form.Show();
    gl->SetBounds(0, 0, 50, 30);
    EXPECT_GE(resizes, 1);
    EXPECT_TRUE(static_cast<bool>(gl->OnResize()));
    gl->SetOnResize(TNotifyEvent());
    EXPECT_FALSE(static_cast<bool>(gl->OnResize()));
}

}  // namespace
