/*
 * Opens bare X windows on one shared X connection and draws clear-and-swap frames in them through
 * GLX or EGL. A constructor that finds no display or no fitting config returns early with its
 * handles null, so callers check Ok() first, then Bind(), then draw: the GL calls in a frame act
 * on whichever context is current. SavedBinding takes the thread's EGL or GLX context off in
 * Save() and puts it back in Restore(), with the raw window's binding in between.
 */
#include "x11/raw_windows.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <benchmark/benchmark.h>

#include "backends/x11/display_opening.hpp"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace rawx {
namespace {

::Display* RawDisplay() {
    // Opened on the first call and kept for the process, so a failed open is not tried again.
    static ::Display* d = vcl::backends::x11::OpenXDisplay().display;
    return d;
}

// Beside the control's form (which sits at the screen's left edge), so that neither covers the
// other: the server copies only what shows of a window, and a covered one would present for free.
::Window MakeMappedWindow(::Display* d, int w, int h) {
    XSetWindowAttributes a{};
    // MapNotify is delivered only to clients that select this mask; without it the wait below
    // would never end.
    a.event_mask = StructureNotifyMask;
    const int screen = DefaultScreen(d);
    ::Window win = XCreateWindow(d, RootWindow(d, screen), w, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                 0, DefaultDepth(d, screen), InputOutput, DefaultVisual(d, screen), CWEventMask, &a);
    XMapWindow(d, win);
    XEvent e;
    // XNextEvent also flushes the queued create and map requests, so no XFlush is needed. Events
    // ahead of the MapNotify are discarded.
    do XNextEvent(d, &e); while (e.type != MapNotify);
    return win;
}

}  // namespace

bool DisplayOpens() { return RawDisplay() != nullptr; }

struct SavedBinding::State {
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLContext eglContext = EGL_NO_CONTEXT;
    EGLSurface eglDraw = EGL_NO_SURFACE, eglRead = EGL_NO_SURFACE;
    ::Display* glxDisplay = nullptr;
    GLXContext glxContext = nullptr;
    GLXDrawable glxDraw = 0, glxRead = 0;
};
SavedBinding::SavedBinding() : state_(new State) {}
// Defined here because unique_ptr needs the complete State to delete it.
SavedBinding::~SavedBinding() = default;

void SavedBinding::Save() {
    State& s = *state_;
    // Overwritten on every Save, null included, so Restore never brings back a context from an
    // earlier round. The display and surfaces count only while the context is set.
    s.eglContext = eglGetCurrentContext();
    if (s.eglContext != EGL_NO_CONTEXT) {
        s.eglDisplay = eglGetCurrentDisplay();
        s.eglDraw = eglGetCurrentSurface(EGL_DRAW);
        s.eglRead = eglGetCurrentSurface(EGL_READ);
        eglMakeCurrent(s.eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    s.glxContext = glXGetCurrentContext();
    if (s.glxContext) {
        s.glxDisplay = glXGetCurrentDisplay();
        s.glxDraw = glXGetCurrentDrawable();
        s.glxRead = glXGetCurrentReadDrawable();
        glXMakeContextCurrent(s.glxDisplay, 0, 0, nullptr);
    }
}

void SavedBinding::Restore() {
    State& s = *state_;
    if (s.eglContext != EGL_NO_CONTEXT) eglMakeCurrent(s.eglDisplay, s.eglDraw, s.eglRead, s.eglContext);
    if (s.glxContext) glXMakeContextCurrent(s.glxDisplay, s.glxDraw, s.glxRead, s.glxContext);
}

// Null or zero means not created, which is what the destructor and Ok() go by.
struct GlxWindow::State {
    ::Display* d = RawDisplay();
    ::Window window = 0;
    GLXWindow drawable = 0;
    GLXContext context = nullptr;
    int w = 0, h = 0;
    std::vector<unsigned char> pixels;
};

GlxWindow::GlxWindow(int w, int h) : state_(new State) {
    State& s = *state_;
    s.w = w;
    s.h = h;
    if (!s.d) return;  // no display: not Ok()
    const int attrs[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True,
                         GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8,
                         GLX_DEPTH_SIZE, 24, GLX_STENCIL_SIZE, 8, None};
    int n = 0;
    GLXFBConfig* configs = glXChooseFBConfig(s.d, DefaultScreen(s.d), attrs, &n);
    // The window is created with the screen's default visual, and glXCreateWindow needs a config
    // of that same visual, so the first match is taken. With no configs n is 0 and the loop is
    // skipped.
    const VisualID visual = XVisualIDFromVisual(DefaultVisual(s.d, DefaultScreen(s.d)));
    GLXFBConfig config = nullptr;
    for (int i = 0; i < n && !config; ++i) {
        int id = 0;
        glXGetFBConfigAttrib(s.d, configs[i], GLX_VISUAL_ID, &id);
        if (static_cast<VisualID>(id) == visual) config = configs[i];
    }
    // Frees only the array; the chosen config handle stays valid.
    if (configs) XFree(configs);
    if (!config) return;
    s.window = MakeMappedWindow(s.d, w, h);
    s.drawable = glXCreateWindow(s.d, config, s.window, nullptr);
    s.context = glXCreateNewContext(s.d, config, GLX_RGBA_TYPE, nullptr, True);
    // Four bytes per BGRA pixel: 640 x 480 takes 1,228,800 bytes. The cast comes first so that the
    // product is formed in size_t.
    s.pixels.resize(static_cast<std::size_t>(w) * h * 4);
}

GlxWindow::~GlxWindow() {
    State& s = *state_;
    // Children go before what they were built on: the GLX drawable wraps the X window. The shared
    // connection stays open.
    if (s.context) glXDestroyContext(s.d, s.context);
    if (s.drawable) glXDestroyWindow(s.d, s.drawable);
    if (s.window) XDestroyWindow(s.d, s.window);
    // Waits until the server has handled the destruction, so the window is gone before the next
    // one is made; False keeps queued events.
    if (s.d) XSync(s.d, False);
}

bool GlxWindow::Ok() const { return state_->context != nullptr; }
void GlxWindow::Bind() { glXMakeContextCurrent(state_->d, state_->drawable, state_->drawable, state_->context); }
void GlxWindow::Unbind() { glXMakeContextCurrent(state_->d, 0, 0, nullptr); }

void GlxWindow::Frame() {
    glClearColor(0.6f, 0.4f, 0.2f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glXSwapBuffers(state_->d, state_->drawable);
}

void GlxWindow::FrameAndRead() {
    Frame();
    // Rows are w * 4 bytes, which the default pack alignment of 4 never pads, so the buffer fits
    // exactly. The call returns once the pixels are in memory, so the time includes finishing the
    // drawing.
    glReadPixels(0, 0, state_->w, state_->h, GL_BGRA, GL_UNSIGNED_BYTE, state_->pixels.data());
    benchmark::DoNotOptimize(state_->pixels.data());
}

struct EglWindow::State {
    ::Display* d = RawDisplay();
    ::Window window = 0;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};

EglWindow::EglWindow(int w, int h) : state_(new State) {
    State& s = *state_;
    if (!s.d) return;  // no display: not Ok()
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return;
    s.display = getDisplay(EGL_PLATFORM_X11_EXT, s.d, nullptr);
    if (s.display == EGL_NO_DISPLAY || !eglInitialize(s.display, nullptr, nullptr)) return;
    // EGL starts out with OpenGL ES as the thread's API; this must precede eglCreateContext to get
    // a desktop GL context.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attrs[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                            EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NATIVE_VISUAL_ID,
                            static_cast<EGLint>(XVisualIDFromVisual(DefaultVisual(s.d, DefaultScreen(s.d)))), EGL_NONE};
    EGLConfig config;
    EGLint n = 0;
    // eglChooseConfig can succeed with no match, leaving config unset, hence the test of n.
    if (!eglChooseConfig(s.display, attrs, &config, 1, &n) || n < 1) return;
    s.window = MakeMappedWindow(s.d, w, h);
    s.surface = eglCreateWindowSurface(s.display, config, static_cast<EGLNativeWindowType>(s.window), nullptr);
    s.context = eglCreateContext(s.display, config, EGL_NO_CONTEXT, nullptr);
}

EglWindow::~EglWindow() {
    State& s = *state_;
    if (s.context != EGL_NO_CONTEXT) eglDestroyContext(s.display, s.context);
    if (s.surface != EGL_NO_SURFACE) eglDestroySurface(s.display, s.surface);
    if (s.window) XDestroyWindow(s.d, s.window);
    if (s.d) XSync(s.d, False);
}

// Surface and context are created independently and either can fail, so both are tested.
bool EglWindow::Ok() const { return state_->context != EGL_NO_CONTEXT && state_->surface != EGL_NO_SURFACE; }
void EglWindow::Bind() { eglMakeCurrent(state_->display, state_->surface, state_->surface, state_->context); }
void EglWindow::Unbind() { eglMakeCurrent(state_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

void EglWindow::Frame() {
    glClearColor(0.6f, 0.4f, 0.2f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    eglSwapBuffers(state_->display, state_->surface);
}

}  // namespace rawx
