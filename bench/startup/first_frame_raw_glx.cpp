// Start-up to the first frame of a raw GLX program on $DISPLAY: a 640 x 480 window of the default
// visual with a double-buffered 8-8-8-8 / 24 / 8 FBConfig, mapped, one clear, glXSwapBuffers and
// XSync (the frame is with the server).
#include <GL/gl.h>
#include <GL/glx.h>

#include "backends/x11/display_opening.hpp"
#include "first_frame_signal.hpp"

int main() {
    Display* d = vcl::backends::x11::OpenXDisplay().display;
    if (!d) return 1;
    const int screen = DefaultScreen(d);
    const int attrs[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True,
                         GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 24,
                         GLX_STENCIL_SIZE, 8, None};
    int n = 0;
    GLXFBConfig* configs = glXChooseFBConfig(d, screen, attrs, &n);
    if (!configs || n < 1) return 1;
    XSetWindowAttributes a{};
    Window w = XCreateWindow(d, RootWindow(d, screen), 0, 0, 640, 480, 0, DefaultDepth(d, screen), InputOutput,
                             DefaultVisual(d, screen), 0, &a);
    XMapWindow(d, w);
    GLXWindow drawable = glXCreateWindow(d, configs[0], w, nullptr);
    GLXContext c = glXCreateNewContext(d, configs[0], GLX_RGBA_TYPE, nullptr, True);
    if (!c || !glXMakeContextCurrent(d, drawable, drawable, c)) return 1;
    glClearColor(0.6f, 0.4f, 0.2f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glXSwapBuffers(d, drawable);
    XSync(d, False);
    SayFirstFrame();
    return 0;
}
