// WGL: rendering contexts and the calling thread's current one.
//
// The current context and DC are per thread (two plain thread-locals, so that reading them never
// allocates). A context records the thread it is current on: Win32 lets a context be current on
// one thread at a time and refuses to delete one that another thread has current.
#include <atomic>
#include <thread>

#include "backends/backend.hpp"
#include "win32/backend_failure.hpp"
#include "win32/dc.hpp"
#include "win32/last_error.hpp"
#include "win32/window.hpp"

namespace vcl::win32 {
namespace {

struct RenderingContext : HandleObject {
    backends::Context* context = nullptr;
    int pixelFormat = 0;                    // contexts bind to windows of this format only
    std::atomic<std::thread::id> currentOn{};  // default id: current nowhere
};

RenderingContext* LookupRC(HGLRC h) noexcept { return LookupAs<RenderingContext>(HandleKind::GLRC, h); }

thread_local HGLRC t_currentRC = nullptr;
thread_local HDC t_currentDC = nullptr;

// Leaves the calling thread with no current context.
void ReleaseCurrent(const backends::Backend& backend) {
    if (!t_currentRC) return;
    if (RenderingContext* rc = LookupRC(t_currentRC)) rc->currentOn.store(std::thread::id{});
    backend.MakeCurrent(nullptr, nullptr);
    t_currentRC = nullptr;
    t_currentDC = nullptr;
}

// Win32 makes the thread's context not current when wglMakeCurrent fails.
BOOL FailMakeCurrent(const backends::Backend& backend, DWORD error) {
    ReleaseCurrent(backend);
    return FailWith(error, FALSE);
}

}  // namespace
}  // namespace vcl::win32

namespace vcl {

using win32::FailWith;

HGLRC wglCreateContext(HDC hdc) {
    const backends::Backend& backend = backends::Active();
    backend.NoteWin32Call(backends::Win32Call::wglCreateContext);
    win32::DeviceContext* dc = win32::LookupDC(hdc);
    win32::Window* w = dc ? win32::LookupWindow(dc->Window()) : nullptr;
    if (!w) return FailWith<HGLRC>(ERROR_INVALID_HANDLE, nullptr);
    if (!w->pixelFormat || !w->surface) return FailWith<HGLRC>(ERROR_INVALID_PIXEL_FORMAT, nullptr);
    backends::ClearBackendError();
    backends::Context* context = backend.CreateContext(w->surface);
    if (!context) return win32::FailFromBackend<HGLRC>(ERROR_INVALID_PIXEL_FORMAT, nullptr);
    auto rc = std::make_unique<win32::RenderingContext>();
    rc->context = context;
    rc->pixelFormat = w->pixelFormat;
    HGLRC h = win32::RegisterAs<HGLRC>(win32::HandleKind::GLRC, std::move(rc));
    if (!h) backend.DeleteContext(context);
    return h;
}

BOOL wglDeleteContext(HGLRC hglrc) {
    const backends::Backend& backend = backends::Active();
    backend.NoteWin32Call(backends::Win32Call::wglDeleteContext);
    win32::RenderingContext* rc = win32::LookupRC(hglrc);
    if (!rc) return FailWith(ERROR_INVALID_HANDLE, FALSE);
    std::thread::id on = rc->currentOn.load();
    if (on == std::this_thread::get_id()) win32::ReleaseCurrent(backend);
    else if (on != std::thread::id{}) return FailWith(ERROR_BUSY, FALSE);
    std::unique_ptr<win32::HandleObject> dead = win32::UnregisterHandle(win32::HandleKind::GLRC, win32::ToHandleValue(hglrc));
    backend.DeleteContext(static_cast<win32::RenderingContext*>(dead.get())->context);
    return TRUE;
}

BOOL wglMakeCurrent(HDC hdc, HGLRC hglrc) {
    const backends::Backend& backend = backends::Active();
    backend.NoteWin32Call(backends::Win32Call::wglMakeCurrent);
    if (!hglrc) {
        win32::ReleaseCurrent(backend);
        return TRUE;
    }
    win32::RenderingContext* rc = win32::LookupRC(hglrc);
    if (!rc) return win32::FailMakeCurrent(backend, ERROR_INVALID_HANDLE);
    win32::DeviceContext* dc = win32::LookupDC(hdc);
    win32::Window* w = dc ? win32::LookupWindow(dc->Window()) : nullptr;
    if (!w || !w->surface) return win32::FailMakeCurrent(backend, ERROR_INVALID_HANDLE);
    if (w->pixelFormat != rc->pixelFormat) return win32::FailMakeCurrent(backend, ERROR_INVALID_PIXEL_FORMAT);
    if (hglrc == win32::t_currentRC && hdc == win32::t_currentDC) return TRUE;
    std::thread::id self = std::this_thread::get_id();
    std::thread::id on = rc->currentOn.load();
    if (on != std::thread::id{} && on != self) return win32::FailMakeCurrent(backend, ERROR_BUSY);
    backends::ClearBackendError();
    if (!backend.MakeCurrent(w->surface, rc->context))
        return win32::FailMakeCurrent(backend, win32::ErrorForCause(backends::LastBackendError(), ERROR_INVALID_HANDLE));
    if (win32::t_currentRC != hglrc)
        if (win32::RenderingContext* previous = win32::LookupRC(win32::t_currentRC)) previous->currentOn.store(std::thread::id{});
    rc->currentOn.store(self);
    win32::t_currentRC = hglrc;
    win32::t_currentDC = hdc;
    return TRUE;
}

HGLRC wglGetCurrentContext() {
    backends::Note(backends::Win32Call::wglGetCurrentContext);
    return win32::t_currentRC;
}

HDC wglGetCurrentDC() { return win32::t_currentDC; }

}  // namespace vcl
