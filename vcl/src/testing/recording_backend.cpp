/*
 * Wraps the active graphics backend in a forwarding table that counts calls and can make chosen
 * ones fail on request. InstallRecorder saves the active table in wrapped_ and puts kTable in its
 * place; RemoveRecorder puts the saved one back. In between, a call typically passes through a
 * RecorderOps function that counts it, asks Failing whether to refuse it, and otherwise hands it
 * to the wrapped backend. Pixel format numbers are also translated while only palette formats are
 * offered. All of this state sits in one recorder shared by the process, with a mutex around
 * installing and removing and atomics for the counters.
 */
#include "testing/recording_backend.hpp"

#include <mutex>

namespace vcl::backends {
namespace {

// One recorder for the process, reused by every install: a call that loaded the forwarding table
// just before RemoveRecorder may still be running through it, so it never goes away.
RecordingBackend& TheRecorder() {
    // Allocated and not deleted, so no destructor runs at process exit while another thread may
    // still be calling through the table.
    static RecordingBackend* const recorder = new RecordingBackend;
    return *recorder;
}
// Read and written only with g_installLock held.
bool g_installed = false;
std::mutex g_installLock;

// The enumerator's value is the slot in operationCalls_, failuresLeft_ and causes_, so those
// arrays must cover every operation.
int Index(Operation op) { return static_cast<int>(op); }

}  // namespace

// The short form of Fail also uses this text as the call name in the injected error. Count marks
// the end of the range and is no operation, so it gets the fallback text.
const char* OperationName(Operation op) {
    switch (op) {
        case Operation::GetScreenMetrics: return "GetScreenMetrics";
        case Operation::PixelFormatCount: return "PixelFormatCount";
        case Operation::DescribePixelFormat: return "DescribePixelFormat";
        case Operation::CreateSurface: return "CreateSurface";
        case Operation::DestroySurface: return "DestroySurface";
        case Operation::ResizeSurface: return "ResizeSurface";
        case Operation::PlaceSurface: return "PlaceSurface";
        case Operation::SetSurfaceFormat: return "SetSurfaceFormat";
        case Operation::CreateContext: return "CreateContext";
        case Operation::DeleteContext: return "DeleteContext";
        case Operation::MakeCurrent: return "MakeCurrent";
        case Operation::SwapBuffers: return "SwapBuffers";
        case Operation::ReadPixels: return "ReadPixels";
        case Operation::RealizePalette: return "RealizePalette";
        case Operation::Count: break;
    }
    return "an unknown operation";
}

// The table that forwards to the wrapped backend; friends of RecordingBackend.
struct RecorderOps {
    static RecordingBackend& R() { return TheRecorder(); }
    // Valid for any call through the table, because wrapped_ is set before the table becomes
    // active and is left set by RemoveRecorder for calls still on their way.
    static const Backend& W() { return *R().wrapped_; }
    // Relaxed order is enough, since no other data is published through the counter. The functions
    // below count before they test for failure, so refused calls are included.
    static void Count(Operation op) { R().operationCalls_[Index(op)].fetch_add(1, std::memory_order_relaxed); }

    // Counted, but Failing is not asked: arming a failure for this operation changes nothing. The
    // same holds for PixelFormatCount, DestroySurface, PlaceSurface and DeleteContext.
    static ScreenMetrics GetScreenMetrics() {
        Count(Operation::GetScreenMetrics);
        return W().GetScreenMetrics();
    }
    static int PixelFormatCount() {
        Count(Operation::PixelFormatCount);
        // Callers then see formats numbered from 1 to this size, the range that ToWrapped
        // translates back.
        if (R().paletteOnly_) return static_cast<int>(R().paletteFormats_.size());
        return W().PixelFormatCount();
    }
    static bool DescribePixelFormat(int format, PIXELFORMATDESCRIPTOR* out) {
        Count(Operation::DescribePixelFormat);
        // An injected failure returns before the wrapped backend is reached, so out is left
        // unwritten.
        if (R().Failing(Operation::DescribePixelFormat)) return false;
        return W().DescribePixelFormat(R().ToWrapped(format), out);
    }
    static Surface* CreateSurface(Surface* parent, int width, int height) {
        Count(Operation::CreateSurface);
        if (R().Failing(Operation::CreateSurface)) return nullptr;
        return W().CreateSurface(parent, width, height);
    }
    // Counted and failed as CreateSurface: a popup window is a window surface too.
    static Surface* CreatePopupSurface(int width, int height) {
        Count(Operation::CreateSurface);
        if (R().Failing(Operation::CreateSurface)) return nullptr;
        return W().CreatePopupSurface(width, height);
    }
    static void DestroySurface(Surface* s) {
        Count(Operation::DestroySurface);
        W().DestroySurface(s);
    }
    static bool ResizeSurface(Surface* s, int width, int height) {
        Count(Operation::ResizeSurface);
        if (R().Failing(Operation::ResizeSurface)) return false;
        return W().ResizeSurface(s, width, height);
    }
    static void PlaceSurface(Surface* s, int x, int y, bool shown) {
        Count(Operation::PlaceSurface);
        W().PlaceSurface(s, x, y, shown);
    }
    static bool SetSurfaceFormat(Surface* s, int format) {
        Count(Operation::SetSurfaceFormat);
        if (R().Failing(Operation::SetSurfaceFormat)) return false;
        // Needs the same translation as DescribePixelFormat, or the surface would get a different
        // format from the one the caller was shown under that number.
        return W().SetSurfaceFormat(s, R().ToWrapped(format));
    }
    static Context* CreateContext(Surface* s) {
        Count(Operation::CreateContext);
        if (R().Failing(Operation::CreateContext)) return nullptr;
        return W().CreateContext(s);
    }
    static void DeleteContext(Context* c) {
        Count(Operation::DeleteContext);
        W().DeleteContext(c);
    }
    static bool MakeCurrent(Surface* s, Context* c) {
        Count(Operation::MakeCurrent);
        if (R().Failing(Operation::MakeCurrent)) return false;
        return W().MakeCurrent(s, c);
    }
    static bool SwapBuffers(Surface* s) {
        Count(Operation::SwapBuffers);
        if (R().Failing(Operation::SwapBuffers)) return false;
        return W().SwapBuffers(s);
    }
    static bool ReadPixels(Surface* s, int x, int y, int w, int h, std::uint32_t* bgra, int stride) {
        Count(Operation::ReadPixels);
        if (R().Failing(Operation::ReadPixels)) return false;
        return W().ReadPixels(s, x, y, w, h, bgra, stride);
    }
    static bool RealizePalette(Surface* s, const PALETTEENTRY* entries, int count) {
        Count(Operation::RealizePalette);
        if (R().Failing(Operation::RealizePalette)) return false;
        return W().RealizePalette(s, entries, count);
    }
    // Forwarded without counting or failure injection, unlike ReadPixels.
    static bool DrawPixels(Surface* s, int x, int y, int w, int h, const std::uint32_t* bgra, int stride) {
        return W().DrawPixels(s, x, y, w, h, bgra, stride);
    }

    // The window system's side passes straight through: it is not what the recorder counts.
    static int EventDescriptor() { return W().EventDescriptor(); }
    static bool PumpEvents(void (*deliver)(const WindowEvent&)) { return W().PumpEvents(deliver); }
    static const char* ConnectionError() { return W().ConnectionError(); }
    static const char* OpenGLUnavailable() { return W().OpenGLUnavailable(); }
    static void SetSurfaceTitle(Surface* s, const char* utf8) { W().SetSurfaceTitle(s, utf8); }
    static void SetSurfaceCursor(Surface* s, PointerShape shape) { W().SetSurfaceCursor(s, shape); }
    static void ActivateSurface(Surface* s) { W().ActivateSurface(s); }
    static bool QueryPointer(int* x, int* y) { return W().QueryPointer(x, y); }
    static void GrabPointer(Surface* s, bool grab) { W().GrabPointer(s, grab); }
    static bool SetClipboardText(const char* utf8, std::size_t length) { return W().SetClipboardText(utf8, length); }
    static bool GetClipboardText(std::string* out) { return W().GetClipboardText(out); }
    static bool SetPrimaryText(const char* utf8, std::size_t length) { return W().SetPrimaryText(utf8, length); }
    static bool GetPrimaryText(std::string* out) { return W().GetPrimaryText(out); }

    static const Backend kTable;
};

// Designated initialisers must follow the order in which Backend declares its members. A member
// left out here is not forwarded by itself: it takes its default value, so a new backend function
// needs an entry too.
const Backend RecorderOps::kTable = {
    .name = "recording",
    .GetScreenMetrics = RecorderOps::GetScreenMetrics,
    .PixelFormatCount = RecorderOps::PixelFormatCount,
    .OpenGLUnavailable = RecorderOps::OpenGLUnavailable,
    .DescribePixelFormat = RecorderOps::DescribePixelFormat,
    .CreateSurface = RecorderOps::CreateSurface,
    .CreatePopupSurface = RecorderOps::CreatePopupSurface,
    .DestroySurface = RecorderOps::DestroySurface,
    .ResizeSurface = RecorderOps::ResizeSurface,
    .PlaceSurface = RecorderOps::PlaceSurface,
    .SetSurfaceFormat = RecorderOps::SetSurfaceFormat,
    .CreateContext = RecorderOps::CreateContext,
    .DeleteContext = RecorderOps::DeleteContext,
    .MakeCurrent = RecorderOps::MakeCurrent,
    .SwapBuffers = RecorderOps::SwapBuffers,
    .ReadPixels = RecorderOps::ReadPixels,
    .RealizePalette = RecorderOps::RealizePalette,
    .DrawPixels = RecorderOps::DrawPixels,
    .EventDescriptor = RecorderOps::EventDescriptor,
    .PumpEvents = RecorderOps::PumpEvents,
    .ConnectionError = RecorderOps::ConnectionError,
    .SetSurfaceTitle = RecorderOps::SetSurfaceTitle,
    .SetSurfaceCursor = RecorderOps::SetSurfaceCursor,
    .ActivateSurface = RecorderOps::ActivateSurface,
    .QueryPointer = RecorderOps::QueryPointer,
    .GrabPointer = RecorderOps::GrabPointer,
    .SetClipboardText = RecorderOps::SetClipboardText,
    .GetClipboardText = RecorderOps::GetClipboardText,
    .SetPrimaryText = RecorderOps::SetPrimaryText,
    .GetPrimaryText = RecorderOps::GetPrimaryText,
};

int RecordingBackend::Calls(Operation op) const { return operationCalls_[Index(op)].load(); }
// The Win32 counters run on for the whole process, so the count since the last reset is a
// difference: 12 at the reset and 15 now gives 3.
int RecordingBackend::Calls(win32::Win32Call call) const {
    return win32::Win32CallCount(call) - win32CallsBefore_[static_cast<int>(call)].load();
}

// Own counters go back to zero, while the Win32 ones are only noted as a new baseline. Armed
// failures are not touched.
void RecordingBackend::ResetCounts() {
    for (auto& c : operationCalls_) c.store(0);
    for (int c = 0; c < static_cast<int>(win32::Win32Call::Count); ++c)
        win32CallsBefore_[c].store(win32::Win32CallCount(static_cast<win32::Win32Call>(c)));
}

void RecordingBackend::Fail(Operation op, int times) {
    Fail(op, {ErrorSource::Injected, OperationName(op), 0, "failed by the recording backend"}, times);
}

// The cause is stored before the count, so a thread that sees the new count also sees its cause.
// The count replaces what was left of an earlier one, and 0 arms nothing.
void RecordingBackend::Fail(Operation op, const InjectedCause& cause, int times) {
    causes_[Index(op)] = cause;
    failuresLeft_[Index(op)].store(times);
}
// The stored cause stays behind, but it is not read while the count is zero.
void RecordingBackend::Heal(Operation op) { failuresLeft_[Index(op)].store(0); }
void RecordingBackend::HealAll() {
    for (auto& f : failuresLeft_) f.store(0);
}

// Uses up one armed failure and reports its cause through SetBackendError. With 2 armed, two calls
// return true and the third returns false.
bool RecordingBackend::Failing(Operation op) {
    std::atomic<int>& left = failuresLeft_[Index(op)];
    int n = left.load();
    while (n != 0) {
        // kAlways is tested first so that it is never counted down. A failed exchange reloads n,
        // and the loop checks it for zero again, so two threads cannot both take the last failure.
        if (n == kAlways || left.compare_exchange_weak(n, n - 1)) {
            const InjectedCause& cause = causes_[Index(op)];
            SetBackendError(cause.source, cause.call, cause.code, cause.text);
            return true;
        }
    }
    return false;
}

// Needs wrapped_ to be set, so call it after InstallRecorder. It asks the wrapped backend
// directly, which keeps the scan out of the counts and away from injected failures and
// renumbering.
void RecordingBackend::OfferOnlyPaletteFormats(bool on) {
    if (on) {
        paletteFormats_.clear();
        int count = wrapped_->PixelFormatCount();
        // Format numbers start at 1 and run up to and including the count.
        for (int i = 1; i <= count; ++i) {
            PIXELFORMATDESCRIPTOR f{};
            if (wrapped_->DescribePixelFormat(i, &f) && (f.dwFlags & PFD_NEED_PALETTE)) paletteFormats_.push_back(i);
        }
    }
    // Set last, so that the list is filled before calls begin to translate through it.
    paletteOnly_.store(on);
}

// With paletteFormats_ holding 3 and 7, format 1 becomes 3 and 2 becomes 7, while 0 or 3 lies
// outside the list and becomes 0. When the restriction is off, numbers pass unchanged.
int RecordingBackend::ToWrapped(int format) const {
    if (!paletteOnly_) return format;
    if (format < 1 || format > static_cast<int>(paletteFormats_.size())) return 0;
    return paletteFormats_[static_cast<std::size_t>(format - 1)];
}

// Installing again while installed returns the same recorder with its counts and armed failures
// kept; only a fresh install clears them.
RecordingBackend& InstallRecorder() {
    std::lock_guard<std::mutex> g(g_installLock);
    RecordingBackend& r = TheRecorder();
    if (!g_installed) {
        r.ResetCounts();
        r.HealAll();
        r.paletteOnly_.store(false);
        // Must come before Exchange: taken afterwards, Active would give the recorder's own table,
        // and each forwarded call would come back to itself.
        r.wrapped_ = &Active();
        Exchange(RecorderOps::kTable);
        g_installed = true;
    }
    return r;
}

void RemoveRecorder() {
    std::lock_guard<std::mutex> g(g_installLock);
    if (!g_installed) return;
    RecordingBackend& r = TheRecorder();
    // The wrapped table goes back first, so new calls bypass the recorder before its settings are
    // cleared. Counts are not reset and can still be read through a kept reference.
    Exchange(*r.wrapped_);
    r.HealAll();
    r.paletteOnly_.store(false);
    g_installed = false;
}

// Null when nothing is installed. A pointer obtained earlier still refers to a live object after
// removal, because the recorder is never destroyed.
RecordingBackend* InstalledRecorder() {
    std::lock_guard<std::mutex> g(g_installLock);
    return g_installed ? &TheRecorder() : nullptr;
}

}  // namespace vcl::backends
