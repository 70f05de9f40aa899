// Start-up to the first frame of a raw EGL program off-screen: Mesa's surfaceless platform, a
// 640 x 480 pbuffer of the config the control is granted by default, one clear, presented the
// way the headless backend presents (into a second pbuffer).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include "first_frame_signal.hpp"
#include "raw/pbuffer_config.hpp"

int main() {
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay d = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr)) return 1;
    eglBindAPI(EGL_OPENGL_API);
    EGLConfig config;
    EGLint n = 0;
    if (!eglChooseConfig(d, rawgl::kControlsPbufferConfig, &config, 1, &n) || n < 1) return 1;
    const EGLint size[] = {EGL_WIDTH, 640, EGL_HEIGHT, 480, EGL_NONE};
    EGLSurface back = eglCreatePbufferSurface(d, config, size), front = eglCreatePbufferSurface(d, config, size);
    EGLContext c = eglCreateContext(d, config, EGL_NO_CONTEXT, nullptr);
    if (!eglMakeCurrent(d, back, back, c)) return 1;
    glClearColor(0.6f, 0.4f, 0.2f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    auto blit = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(eglGetProcAddress("glBlitFramebuffer"));
    eglMakeCurrent(d, front, back, c);
    blit(0, 0, 640, 480, 0, 0, 640, 480, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFinish();
    SayFirstFrame();
    return 0;
}
