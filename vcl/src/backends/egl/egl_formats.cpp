// Building the format list from the EGL configs.
//
// A config is usable when it can make the backend's kind of surface, renders desktop OpenGL, has no multisampling and
// fixed-point colour laid out 8-8-8-8, 8-8-8 or 5-6-5. Each gives two formats, single- then
// double-buffered, flagged PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL [| PFD_DOUBLEBUFFER], with the
// config's depth and stencil sizes. cColorBits is the config's buffer size (32, 24 or 16); the
// channel shifts are those of the native pixel layout (A8R8G8B8 / X8R8G8B8 / R5G6B5).
// Accumulation buffers are reported as absent (0 bits): the contexts have none.
#include "backends/egl/egl_formats.hpp"

#include <EGL/eglext.h>

namespace vcl::backends::egl {
namespace {

#ifndef EGL_COLOR_COMPONENT_TYPE_EXT
#define EGL_COLOR_COMPONENT_TYPE_EXT 0x3339
#define EGL_COLOR_COMPONENT_TYPE_FIXED_EXT 0x333A
#endif

struct ConfigInfo {
    EGLConfig config;
    EGLint id, bufferSize, red, green, blue, alpha, depth, stencil;
};

EGLint Attrib(EGLDisplay d, EGLConfig c, EGLint name, EGLint otherwise = 0) {
    EGLint v = otherwise;
    return eglGetConfigAttrib(d, c, name, &v) ? v : otherwise;
}

bool Usable(EGLDisplay d, const ConfigInfo& c, EGLint surfaceType, EGLint nativeVisual) {
    if ((Attrib(d, c.config, EGL_SURFACE_TYPE) & surfaceType) != surfaceType) return false;
    if (nativeVisual != 0 && Attrib(d, c.config, EGL_NATIVE_VISUAL_ID) != nativeVisual) return false;
    if (!(Attrib(d, c.config, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT)) return false;
    if (Attrib(d, c.config, EGL_SAMPLES) != 0) return false;
    if (Attrib(d, c.config, EGL_COLOR_COMPONENT_TYPE_EXT, EGL_COLOR_COMPONENT_TYPE_FIXED_EXT) !=
        EGL_COLOR_COMPONENT_TYPE_FIXED_EXT)
        return false;
    bool rgb888 = c.red == 8 && c.green == 8 && c.blue == 8 && (c.alpha == 0 || c.alpha == 8);
    bool rgb565 = c.red == 5 && c.green == 6 && c.blue == 5 && c.alpha == 0;
    return rgb888 || rgb565;
}

PIXELFORMATDESCRIPTOR BaseDescriptor() {
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    p.nVersion = 1;
    p.iLayerType = PFD_MAIN_PLANE;
    return p;
}

PIXELFORMATDESCRIPTOR DescribeConfig(const ConfigInfo& c, bool doubleBuffered) {
    PIXELFORMATDESCRIPTOR p = BaseDescriptor();
    p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (doubleBuffered ? PFD_DOUBLEBUFFER : 0);
    p.iPixelType = PFD_TYPE_RGBA;
    p.cColorBits = static_cast<BYTE>(c.bufferSize);
    p.cRedBits = static_cast<BYTE>(c.red);
    p.cGreenBits = static_cast<BYTE>(c.green);
    p.cBlueBits = static_cast<BYTE>(c.blue);
    p.cAlphaBits = static_cast<BYTE>(c.alpha);
    if (c.red == 5) {
        p.cRedShift = 11, p.cGreenShift = 5, p.cBlueShift = 0;
    } else {
        p.cRedShift = 16, p.cGreenShift = 8, p.cBlueShift = 0;
        p.cAlphaShift = c.alpha ? 24 : 0;
    }
    p.cDepthBits = static_cast<BYTE>(c.depth);
    p.cStencilBits = static_cast<BYTE>(c.stencil);
    return p;
}

// The generic 8-bit formats render on an 8-8-8 config: the one without alpha with depth 24 and
// stencil 8 when there is one, else the 8-8-8 config with the most depth and stencil bits.
const ConfigInfo* ConfigForGenericFormats(const std::vector<ConfigInfo>& usable) {
    const ConfigInfo* best = nullptr;
    auto score = [](const ConfigInfo& c) {
        int s = c.depth * 16 + c.stencil;
        if (c.depth == 24 && c.stencil == 8) s += 1 << 20;
        if (c.alpha == 0) s += 1 << 19;
        return s;
    };
    for (const ConfigInfo& c : usable)
        if (c.red == 8 && (!best || score(c) > score(*best))) best = &c;
    return best;
}

PIXELFORMATDESCRIPTOR DescribeGeneric(const ConfigInfo& c, PaletteMode mode, bool doubleBuffered) {
    PIXELFORMATDESCRIPTOR p = BaseDescriptor();
    p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT | PFD_NEED_PALETTE |
                (doubleBuffered ? PFD_DOUBLEBUFFER : 0);
    p.cColorBits = 8;
    if (mode == PaletteMode::Rgb332) {
        p.iPixelType = PFD_TYPE_RGBA;
        p.cRedBits = 3, p.cRedShift = 0;
        p.cGreenBits = 3, p.cGreenShift = 3;
        p.cBlueBits = 2, p.cBlueShift = 6;
    } else {
        p.iPixelType = PFD_TYPE_COLORINDEX;
    }
    p.cDepthBits = static_cast<BYTE>(c.depth);
    p.cStencilBits = static_cast<BYTE>(c.stencil);
    return p;
}

}  // namespace

std::vector<Format> BuildFormats(EGLDisplay d, EGLint surfaceType, EGLint nativeVisual) {
    std::vector<Format> formats;
    EGLint n = 0;
    if (!eglGetConfigs(d, nullptr, 0, &n) || n <= 0) return formats;
    std::vector<EGLConfig> configs(static_cast<std::size_t>(n));
    eglGetConfigs(d, configs.data(), n, &n);
    configs.resize(static_cast<std::size_t>(n));

    std::vector<ConfigInfo> usable;
    for (EGLConfig config : configs) {
        ConfigInfo c{config,
                     Attrib(d, config, EGL_CONFIG_ID),
                     Attrib(d, config, EGL_BUFFER_SIZE),
                     Attrib(d, config, EGL_RED_SIZE),
                     Attrib(d, config, EGL_GREEN_SIZE),
                     Attrib(d, config, EGL_BLUE_SIZE),
                     Attrib(d, config, EGL_ALPHA_SIZE),
                     Attrib(d, config, EGL_DEPTH_SIZE),
                     Attrib(d, config, EGL_STENCIL_SIZE)};
        if (Usable(d, c, surfaceType, nativeVisual)) usable.push_back(c);
    }
    for (const ConfigInfo& c : usable)
        for (bool doubleBuffered : {false, true})
            formats.push_back({DescribeConfig(c, doubleBuffered), c.config, doubleBuffered, PaletteMode::None});
    if (const ConfigInfo* g = ConfigForGenericFormats(usable)) {
        for (PaletteMode mode : {PaletteMode::Rgb332, PaletteMode::ColorIndex})
            for (bool doubleBuffered : {false, true})
                formats.push_back({DescribeGeneric(*g, mode, doubleBuffered), g->config, doubleBuffered, mode});
    }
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
