// The OpenGL 3.0 framebuffer calls the GLX path uses for its frame stores, looked up once through
// glXGetProcAddressARB (the GL headers in use declare no prototypes for them).
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace vcl::backends::x11 {

struct FramebufferEntries {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
    bool Complete() const {
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers && deleteRenderbuffers &&
               bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer && framebufferTexture2D &&
               blitFramebuffer;
    }
};

const FramebufferEntries& Framebuffers();

}  // namespace vcl::backends::x11
