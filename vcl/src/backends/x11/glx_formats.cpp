// Building the GLX format list. A config is usable when it makes windows, renders RGBA, is
// double-buffered, has no multisampling, no accumulation buffer (the EGL path's contexts have
// none either) and fixed-point colour laid out 8-8-8-8, 8-8-8 or 5-6-5. Configs that differ only
// in what no format describes (caveats, sRGB capability, swap method) give one format each.
#include "backends/x11/glx_formats.hpp"

#include <X11/Xutil.h>

#undef None  // Xlib's; PaletteMode has a value of that name

#include "backends/x11/x_connection.hpp"

namespace vcl::backends::x11 {
namespace {

struct ConfigInfo {
    GLXFBConfig config;
    int bufferSize, red, green, blue, alpha, depth, stencil;
    bool Same(const ConfigInfo& o) const {
        return bufferSize == o.bufferSize && red == o.red && green == o.green && blue == o.blue &&
               alpha == o.alpha && depth == o.depth && stencil == o.stencil;
    }
};

int Attrib(::Display* d, GLXFBConfig c, int name, int otherwise = 0) {
    int v = otherwise;
    return glXGetFBConfigAttrib(d, c, name, &v) == Success ? v : otherwise;
}

bool Usable(::Display* d, GLXFBConfig c, VisualID visual) {
    if (!(Attrib(d, c, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT)) return false;
    if (!(Attrib(d, c, GLX_RENDER_TYPE) & GLX_RGBA_BIT)) return false;
    if (static_cast<VisualID>(Attrib(d, c, GLX_VISUAL_ID)) != visual) return false;
    if (!Attrib(d, c, GLX_DOUBLEBUFFER) || Attrib(d, c, GLX_STEREO)) return false;
    if (Attrib(d, c, GLX_SAMPLES) != 0 || Attrib(d, c, GLX_ACCUM_RED_SIZE) != 0) return false;
    if (Attrib(d, c, GLX_CONFIG_CAVEAT, GLX_NONE) == GLX_NON_CONFORMANT_CONFIG) return false;
    return true;
}

bool Layout(const ConfigInfo& c) {
    const bool rgb888 = c.red == 8 && c.green == 8 && c.blue == 8 && (c.alpha == 0 || c.alpha == 8);
    const bool rgb565 = c.red == 5 && c.green == 6 && c.blue == 5 && c.alpha == 0;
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

// As on the EGL path: the 8-8-8 config without alpha with depth 24 and stencil 8 when there is
// one, else the 8-8-8 config with the most depth and stencil bits.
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

std::vector<GlxFormat> BuildGlxFormats(const Connection& c) {
    std::vector<GlxFormat> formats;
    int n = 0;
    GLXFBConfig* configs = glXGetFBConfigs(c.x, c.screen, &n);
    if (!configs) return formats;
    const VisualID visual = XVisualIDFromVisual(c.visual);
    std::vector<ConfigInfo> usable;
    for (int i = 0; i < n; ++i) {
        GLXFBConfig config = configs[i];
        if (!Usable(c.x, config, visual)) continue;
        ConfigInfo info{config,
                        Attrib(c.x, config, GLX_BUFFER_SIZE),
                        Attrib(c.x, config, GLX_RED_SIZE),
                        Attrib(c.x, config, GLX_GREEN_SIZE),
                        Attrib(c.x, config, GLX_BLUE_SIZE),
                        Attrib(c.x, config, GLX_ALPHA_SIZE),
                        Attrib(c.x, config, GLX_DEPTH_SIZE),
                        Attrib(c.x, config, GLX_STENCIL_SIZE)};
        if (!Layout(info)) continue;
        bool seen = false;
        for (const ConfigInfo& u : usable) seen = seen || u.Same(info);
        if (!seen) usable.push_back(info);
    }
    XFree(configs);
    auto add = [&](const PIXELFORMATDESCRIPTOR& pfd, const ConfigInfo& info, bool doubleBuffered, PaletteMode mode) {
        formats.push_back({Format{pfd, nullptr, doubleBuffered, mode}, info.config});
    };
    for (const ConfigInfo& info : usable)
        for (bool doubleBuffered : {false, true}) add(DescribeConfig(info, doubleBuffered), info, doubleBuffered, PaletteMode::None);
    if (const ConfigInfo* g = ConfigForGenericFormats(usable)) {
        for (PaletteMode mode : {PaletteMode::Rgb332, PaletteMode::ColorIndex})
            for (bool doubleBuffered : {false, true}) add(DescribeGeneric(*g, mode, doubleBuffered), *g, doubleBuffered, mode);
    }
    return formats;
}

}  // namespace

const std::vector<GlxFormat>& GlxFormats() {
    static const std::vector<GlxFormat> formats = [] {
        const Connection* c = Open();
        if (!c || c->glPath != GlPath::Glx) return std::vector<GlxFormat>{};
        return BuildGlxFormats(*c);
    }();
    return formats;
}

const GlxFormat* FindGlxFormat(int index) {
    const std::vector<GlxFormat>& formats = GlxFormats();
    if (index < 1 || index > static_cast<int>(formats.size())) return nullptr;
    return &formats[static_cast<std::size_t>(index - 1)];
}

const GlxFormat* GlxFormatOf(const Format* common) {
    // The common part is the first member of its GlxFormat, which lives in the list.
    for (const GlxFormat& f : GlxFormats())
        if (&f.common == common) return &f;
    return nullptr;
}

}  // namespace vcl::backends::x11
