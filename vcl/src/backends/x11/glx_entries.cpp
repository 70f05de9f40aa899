/*
 * Resolves the framebuffer functions by name into one table that later calls share.
 */
#include "backends/x11/glx_entries.hpp"

#include <GL/glx.h>

namespace vcl::backends::x11 {
namespace {

template <class T>
T Entry(const char* name) {
    return reinterpret_cast<T>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace

const FramebufferEntries& Framebuffers() {
    // Filled on the first call only. The initialisers are positional, so they must follow the
    // field order of FramebufferEntries: genFramebuffers and genRenderbuffers have the same
    // signature, and swapping them would still compile.
    static const FramebufferEntries entries{
        Entry<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers"),
        Entry<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers"),
        Entry<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer"),
        Entry<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers"),
        Entry<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers"),
        Entry<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer"),
        Entry<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage"),
        Entry<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer"),
        Entry<PFNGLFRAMEBUFFERTEXTURE2DPROC>("glFramebufferTexture2D"),
        Entry<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer"),
    };
    return entries;
}

}  // namespace vcl::backends::x11
