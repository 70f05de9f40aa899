// The recording decorator: wraps the active backend, counts every operation and every Win32 entry
// call reported to it, and fails operations on request. Whatever it lets through is done by the
// wrapped backend, so pixels and GL state still come from Mesa.
//
//   auto& rec = backends::InstallRecorder();
//   rec.Fail(backends::Operation::CreateContext);       // wglCreateContext now returns null
//   ... run the code under test ...
//   EXPECT_EQ(rec.Calls(backends::Win32Call::SwapBuffers), 1);
//   rec.Fail(backends::Operation::MakeCurrent,           // ... fails as EGL would have
//            {backends::ErrorSource::Egl, "eglMakeCurrent", EGL_BAD_MATCH, "EGL_BAD_MATCH"});
//   backends::RemoveRecorder();
//
// Surfaces and contexts are the wrapped backend's own, so removing the recorder while windows
// live is fine; only the format numbering of OfferOnlyPaletteFormats ends with it.
#pragma once

#include <atomic>
#include <vector>

#include "backends/backend.hpp"
#include "backends/backend_error.hpp"

namespace vcl::backends {

enum class Operation : int {
    GetScreenMetrics,
    PixelFormatCount,
    DescribePixelFormat,
    CreateSurface,
    DestroySurface,
    ResizeSurface,
    PlaceSurface,
    SetSurfaceFormat,
    CreateContext,
    DeleteContext,
    MakeCurrent,
    SwapBuffers,
    ReadPixels,
    RealizePalette,
    Count
};

// The cause a failed operation records (backend_error.hpp), as the wrapped backend would have.
struct InjectedCause {
    ErrorSource source = ErrorSource::Injected;
    const char* call = "";  // a string literal
    int code = 0;
    const char* text = "";
};

// "CreateContext" ...
const char* OperationName(Operation op);

class RecordingBackend {
public:
    static constexpr int kAlways = -1;

    // Calls of a backend operation / reports of a Win32 entry call since install or ResetCounts.
    int Calls(Operation op) const;
    int Calls(Win32Call call) const;
    void ResetCounts();

    // The next `times` calls of op (kAlways: every call until Heal) fail without reaching the
    // wrapped backend: null for CreateSurface / CreateContext, false for the others. Operations
    // without a result (DestroySurface, DeleteContext, the queries) always go through.
    // Each failure records its cause: the one given, else an injected failure of the operation
    // without a code (the Win32 call then reports its own code for that failure).
    void Fail(Operation op, int times = kAlways);
    void Fail(Operation op, const InjectedCause& cause, int times = kAlways);
    void Heal(Operation op);
    void HealAll();

    // Shows the wrapped backend's palette formats (PFD_NEED_PALETTE) only, renumbered from 1, as
    // an 8-bit display would offer them: every ChoosePixelFormat then grants a palette format.
    void OfferOnlyPaletteFormats(bool on);

    const Backend& Wrapped() const { return *wrapped_; }

private:
    friend RecordingBackend& InstallRecorder();
    friend void RemoveRecorder();
    friend struct RecorderOps;

    bool Failing(Operation op);
    int ToWrapped(int format) const;

    const Backend* wrapped_ = nullptr;
    std::atomic<int> operationCalls_[static_cast<int>(Operation::Count)] = {};
    std::atomic<int> win32Calls_[static_cast<int>(Win32Call::Count)] = {};
    std::atomic<int> failuresLeft_[static_cast<int>(Operation::Count)] = {};
    InjectedCause causes_[static_cast<int>(Operation::Count)] = {};  // set before failuresLeft_
    std::atomic<bool> paletteOnly_{false};
    std::vector<int> paletteFormats_;  // wrapped indices of the palette formats
};

// Wraps the active backend in the recorder and returns it, with zero counts and no failures; a
// second call while it is installed returns it as it is.
RecordingBackend& InstallRecorder();
// Puts the wrapped backend back and ends the recorder's failures and palette-only list.
void RemoveRecorder();
// The installed recorder, or null.
RecordingBackend* InstalledRecorder();

}  // namespace vcl::backends
