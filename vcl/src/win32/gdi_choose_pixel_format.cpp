// ChoosePixelFormat: the closest of the backend's formats to a request.
#include "backends/backend.hpp"
#include "win32/dc.hpp"
#include "win32/entry_calls.hpp"
#include "win32/last_error.hpp"
#include "win32/opengl_required.hpp"

namespace vcl {
namespace {

constexpr DWORD kRequiredIfAsked = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;

bool Qualifies(const PIXELFORMATDESCRIPTOR& r, const PIXELFORMATDESCRIPTOR& f) {
    if (r.iPixelType != f.iPixelType) return false;
    if ((r.dwFlags & kRequiredIfAsked) & ~f.dwFlags) return false;
    if (!(r.dwFlags & PFD_DOUBLEBUFFER_DONTCARE) &&
        (r.dwFlags & PFD_DOUBLEBUFFER) != (f.dwFlags & PFD_DOUBLEBUFFER))
        return false;
    if (!(r.dwFlags & PFD_STEREO_DONTCARE) && (r.dwFlags & PFD_STEREO) != (f.dwFlags & PFD_STEREO))
        return false;
    return true;
}

int MissingBuffers(const PIXELFORMATDESCRIPTOR& r, const PIXELFORMATDESCRIPTOR& f) {
    int n = 0;
    if (r.cAlphaBits && !f.cAlphaBits) ++n;
    if (r.cDepthBits && !f.cDepthBits && !(r.dwFlags & PFD_DEPTH_DONTCARE)) ++n;
    if (r.cStencilBits && !f.cStencilBits) ++n;
    if (r.cAccumBits && !f.cAccumBits) ++n;
    return n;
}

// "Closest without going under": -1 when a is closer to wanted than b, 1 when b is, 0 if equal.
int CompareClosest(int wanted, int a, int b) {
    bool aMeets = a >= wanted, bMeets = b >= wanted;
    if (aMeets != bMeets) return aMeets ? -1 : 1;
    if (a == b) return 0;
    if (aMeets) return a < b ? -1 : 1;
    return a > b ? -1 : 1;
}

bool Better(const PIXELFORMATDESCRIPTOR& r, const PIXELFORMATDESCRIPTOR& a, const PIXELFORMATDESCRIPTOR& b) {
    int ma = MissingBuffers(r, a), mb = MissingBuffers(r, b);
    if (ma != mb) return ma < mb;
    int c;
    if ((c = CompareClosest(r.cColorBits, a.cColorBits, b.cColorBits))) return c < 0;
    if (!(r.dwFlags & PFD_DEPTH_DONTCARE) && (c = CompareClosest(r.cDepthBits, a.cDepthBits, b.cDepthBits)))
        return c < 0;
    if ((c = CompareClosest(r.cStencilBits, a.cStencilBits, b.cStencilBits))) return c < 0;
    if ((c = CompareClosest(r.cAlphaBits, a.cAlphaBits, b.cAlphaBits))) return c < 0;
    if ((c = CompareClosest(r.cAccumBits, a.cAccumBits, b.cAccumBits))) return c < 0;
    return false;
}

}  // namespace

// Returns the index of the best format for the request, 0 when none qualifies (or the DC or
// the request is missing). The rules:
//
// 1. A format qualifies only when
//    - its pixel type (RGBA or colour index) is the request's;
//    - it has each of PFD_DRAW_TO_WINDOW, PFD_DRAW_TO_BITMAP, PFD_SUPPORT_GDI and
//      PFD_SUPPORT_OPENGL that the request has;
//    - its PFD_DOUBLEBUFFER and PFD_STEREO are the request's, unless the request says
//      PFD_DOUBLEBUFFER_DONTCARE / PFD_STEREO_DONTCARE.
//    The request's other flags (PFD_NEED_PALETTE, PFD_GENERIC_FORMAT, PFD_SWAP_*, ...) describe
//    formats rather than ask for anything and are not matched. A palette format is what a request
//    for 8 colour bits gets.
// 2. Of two qualifying formats the better one is decided by the first of these that tells them
//    apart:
//    a. missing buffers: how many of the alpha, depth, stencil and accumulation buffers that the
//       request asks for (more than 0 bits) the format lacks entirely; fewer is better. An absent
//       buffer is a worse miss than a smaller one: asked for depth 32 and stencil 8, a format with
//       depth 24 and stencil 8 beats one with depth 32 and no stencil.
//    b. colour bits, c. depth bits (skipped under PFD_DEPTH_DONTCARE), d. stencil bits,
//       e. alpha bits, f. accumulation bits, each "closest without going under": a format at or
//       above the request beats one below it; of two at or above it the smaller is better; of two
//       below it the larger.
//    g. the lower index: of equals the first listed wins.
//
// The framework component's default request (PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW |
// PFD_SUPPORT_OPENGL, RGBA, 32 colour bits, depth 32, stencil 8, accumulation 64) thus gets the
// double-buffered 8-8-8-8 format with depth 24 and stencil 8 on the headless backend.
int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd) {
    win32::NoteWin32Call(win32::Win32Call::ChoosePixelFormat);
    const backends::Backend& backend = backends::Active();
    if (!win32::LookupDC(hdc)) return win32::FailWith(ERROR_INVALID_HANDLE, 0);
    if (!ppfd) return win32::FailWith(ERROR_INVALID_PARAMETER, 0);
    win32::RequireOpenGL(backend);
    int best = 0;
    PIXELFORMATDESCRIPTOR bestFormat{};
    int count = backend.PixelFormatCount();
    for (int i = 1; i <= count; ++i) {
        PIXELFORMATDESCRIPTOR f{};
        if (!backend.DescribePixelFormat(i, &f) || !Qualifies(*ppfd, f)) continue;
        if (!best || Better(*ppfd, f, bestFormat)) best = i, bestFormat = f;
    }
    if (!best) win32::SetError(ERROR_INVALID_PIXEL_FORMAT);
    return best;
}

}  // namespace vcl
