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

std::vector<GlxFormat> BuildGlxFormats(const Connection& c) {
    std::vector<GlxFormat> formats;
    int n = 0;
    GLXFBConfig* configs = glXGetFBConfigs(c.x, c.screen, &n);
    if (!configs) return formats;
    const VisualID visual = XVisualIDFromVisual(c.visual);
    std::vector<GLXFBConfig> usable;
    std::vector<ConfigChannels> channels;
    for (int i = 0; i < n; ++i) {
        GLXFBConfig config = configs[i];
        if (!Usable(c.x, config, visual)) continue;
        const ConfigChannels info{Attrib(c.x, config, GLX_BUFFER_SIZE), Attrib(c.x, config, GLX_RED_SIZE),
                                  Attrib(c.x, config, GLX_GREEN_SIZE),  Attrib(c.x, config, GLX_BLUE_SIZE),
                                  Attrib(c.x, config, GLX_ALPHA_SIZE),  Attrib(c.x, config, GLX_DEPTH_SIZE),
                                  Attrib(c.x, config, GLX_STENCIL_SIZE)};
        if (!ClassicLayout(info)) continue;
        bool seen = false;
        for (const ConfigChannels& u : channels) seen = seen || u == info;
        if (seen) continue;
        usable.push_back(config);
        channels.push_back(info);
    }
    XFree(configs);
    for (const PlannedFormat& f : PlanFormats(channels))
        formats.push_back({Format{f.pfd, nullptr, f.doubleBuffered, f.palette}, usable[static_cast<std::size_t>(f.config)]});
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
