// Win32 entry points counted as the application called them. The count is taken where the call
// enters the layer, as its first statement, so it includes the calls the layer refuses before
// reaching the backend (a second SetPixelFormat, a wglMakeCurrent of the context already current)
// and tests can compare what the application asked for with what the backend was asked to do.
#pragma once

namespace vcl::win32 {

enum class Win32Call : int {
    ChoosePixelFormat,
    SetPixelFormat,
    DescribePixelFormat,
    GetPixelFormat,
    wglCreateContext,
    wglDeleteContext,
    wglMakeCurrent,
    wglGetCurrentContext,
    SwapBuffers,
    CreatePalette,
    SelectPalette,
    RealizePalette,
    DeleteObject,
    GetDC,
    ReleaseDC,
    Count
};

// Counts one call of the entry point.
void NoteWin32Call(Win32Call call) noexcept;
// The calls counted since the process started.
int Win32CallCount(Win32Call call) noexcept;

}  // namespace vcl::win32
