#include "backends/refused_backend.hpp"

#include "backends/backend_error.hpp"
#include "backends/common_operations.hpp"

namespace vcl::backends {
namespace {

const char* g_why = "";

bool Refuse() {
    SetBackendError(ErrorSource::Platform, "LUMIVANE_BACKEND", 0, g_why);
    return false;
}

// The screen is the headless one's fictitious screen, so that code which only asks for metrics
// before it makes a window does not divide by a zero size.
ScreenMetrics NoScreen() { return {96, 96, 1920, 1080, 32, 0}; }
int NoFormats() { return 0; }
const char* Why() { return g_why; }
bool NoDescription(int, PIXELFORMATDESCRIPTOR*) { return Refuse(); }
Surface* NoSurface(Surface*, int, int) {
    Refuse();
    return nullptr;
}
void NothingToDestroy(Surface*) {}
bool NoResize(Surface*, int, int) { return Refuse(); }
bool NoFormat(Surface*, int) { return Refuse(); }
Context* NoContext(Surface*) {
    Refuse();
    return nullptr;
}
void NoContextToDelete(Context*) {}
bool NoBinding(Surface*, Context*) { return Refuse(); }
bool NoSwap(Surface*) { return Refuse(); }
bool NoPixels(Surface*, int, int, int, int, std::uint32_t*, int) { return Refuse(); }
bool NoPalette(Surface*, const PALETTEENTRY*, int) { return Refuse(); }

const Backend kRefused = {
    .name = "refused",
    .GetScreenMetrics = NoScreen,
    .PixelFormatCount = NoFormats,
    .OpenGLUnavailable = Why,
    .DescribePixelFormat = NoDescription,
    .CreateSurface = NoSurface,
    .DestroySurface = NothingToDestroy,
    .ResizeSurface = NoResize,
    .PlaceSurface = common::IgnorePlacement,
    .SetSurfaceFormat = NoFormat,
    .CreateContext = NoContext,
    .DeleteContext = NoContextToDelete,
    .MakeCurrent = NoBinding,
    .SwapBuffers = NoSwap,
    .ReadPixels = NoPixels,
    .RealizePalette = NoPalette,
    .NoteWin32Call = common::IgnoreWin32Call,
    .EventDescriptor = common::NoEventDescriptor,
    .PumpEvents = common::NoEvents,
    .ConnectionError = common::NeverLost,
    .SetSurfaceTitle = common::IgnoreTitle,
    .SetSurfaceCursor = common::IgnoreCursor,
    .ActivateSurface = common::IgnoreActivation,
    .QueryPointer = common::NoPointer,
};

}  // namespace

const Backend* RefusedBackend(const char* why) {
    g_why = why;
    return &kRefused;
}

}  // namespace vcl::backends
