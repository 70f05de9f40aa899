// The EGL config the raw headless baselines render on: the one the control's default request is
// granted (8-8-8-8, depth 24, stencil 8), for pbuffers and desktop OpenGL.
#pragma once

#include <EGL/egl.h>

namespace rawgl {

inline constexpr EGLint kControlsPbufferConfig[] = {
    EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
    EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};

}  // namespace rawgl
