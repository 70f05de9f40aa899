// Building the format list from the EGL configs. A config is usable when it can make the backend's
// kind of surface, renders desktop OpenGL, has no multisampling and fixed-point colour laid out
// 8-8-8-8, 8-8-8 or 5-6-5; what formats the usable configs give is backends/config_formats.
#include "backends/egl/egl_formats.hpp"

#include <EGL/eglext.h>

namespace vcl::backends::egl {
namespace {

#ifndef EGL_COLOR_COMPONENT_TYPE_EXT
#define EGL_COLOR_COMPONENT_TYPE_EXT 0x3339
#define EGL_COLOR_COMPONENT_TYPE_FIXED_EXT 0x333A
#endif

EGLint Attrib(EGLDisplay d, EGLConfig c, EGLint name, EGLint otherwise = 0) {
    EGLint v = otherwise;
    return eglGetConfigAttrib(d, c, name, &v) ? v : otherwise;
}

// The backend's kind of surface, desktop OpenGL, no multisampling, fixed-point colour.
bool Usable(EGLDisplay d, EGLConfig c, EGLint surfaceType, EGLint nativeVisual) {
    if ((Attrib(d, c, EGL_SURFACE_TYPE) & surfaceType) != surfaceType) return false;
    if (nativeVisual != 0 && Attrib(d, c, EGL_NATIVE_VISUAL_ID) != nativeVisual) return false;
    if (!(Attrib(d, c, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT)) return false;
    if (Attrib(d, c, EGL_SAMPLES) != 0) return false;
    return Attrib(d, c, EGL_COLOR_COMPONENT_TYPE_EXT, EGL_COLOR_COMPONENT_TYPE_FIXED_EXT) ==
           EGL_COLOR_COMPONENT_TYPE_FIXED_EXT;
}

}  // namespace

std::vector<Format> BuildFormats(EGLDisplay d, EGLint surfaceType, EGLint nativeVisual) {
    std::vector<Format> formats;
    EGLint n = 0;
    if (!eglGetConfigs(d, nullptr, 0, &n) || n <= 0) return formats;
    std::vector<EGLConfig> configs(static_cast<std::size_t>(n));
    eglGetConfigs(d, configs.data(), n, &n);
    configs.resize(static_cast<std::size_t>(n));

    std::vector<EGLConfig> usable;
    std::vector<ConfigChannels> channels;
    for (EGLConfig config : configs) {
        const ConfigChannels c{Attrib(d, config, EGL_BUFFER_SIZE), Attrib(d, config, EGL_RED_SIZE),
                               Attrib(d, config, EGL_GREEN_SIZE),  Attrib(d, config, EGL_BLUE_SIZE),
                               Attrib(d, config, EGL_ALPHA_SIZE),  Attrib(d, config, EGL_DEPTH_SIZE),
                               Attrib(d, config, EGL_STENCIL_SIZE)};
        if (!Usable(d, config, surfaceType, nativeVisual) || !ClassicLayout(c)) continue;
        usable.push_back(config);
        channels.push_back(c);
    }
    for (const PlannedFormat& f : PlanFormats(channels))
        formats.push_back({f.pfd, usable[static_cast<std::size_t>(f.config)], f.doubleBuffered, f.palette});
    return formats;
}

const Format* FindFormat(const std::vector<Format>& formats, int index) {
    if (index < 1 || index > static_cast<int>(formats.size())) return nullptr;
    return &formats[static_cast<std::size_t>(index - 1)];
}

EGLContext CreateCompatibilityContext(EGLDisplay display, EGLConfig config) {
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext c = eglCreateContext(display, config, EGL_NO_CONTEXT, compatibility);
    // Without the attribute EGL's desktop OpenGL context is a compatibility one as well.
    if (c == EGL_NO_CONTEXT) c = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    return c;
}

}  // namespace vcl::backends::egl
