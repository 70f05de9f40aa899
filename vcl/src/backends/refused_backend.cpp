/*
 * Supplies a Backend table whose requests for surfaces, contexts, pixels, palettes and clipboard
 * text fail through one helper, which records the stored reason as a platform error and returns
 * false. Operations that return pointers call the same helper and then give back null.
 * RefusedBackend stores the reason in a file-wide pointer before it hands out the table, so it has
 * to run before the first operation for the error to carry that reason.
 */
#include "backends/refused_backend.hpp"

#include <cstdint>
#include <string>

#include "backends/backend_error.hpp"
#include "backends/common_operations.hpp"

namespace vcl::backends {
namespace {

// One reason serves the whole process: a second RefusedBackend call also changes what earlier
// callers see, since they all hold the same table.
const char* g_why = "";

bool Refuse() {
    SetBackendError(ErrorSource::Platform, "LUMIVANE_BACKEND", 0, g_why);
    return false;
}

// The screen is the headless one's fictitious screen, so that code which only asks for metrics
// before it makes a window does not divide by a zero size.
ScreenMetrics NoScreen() { return {96, 96, 1920, 1080, 32, 0}; }
// With a count of zero, a loop over the formats ends before it reaches NoDescription.
int NoFormats() { return 0; }
const char* Why() { return g_why; }
bool NoDescription(int, PIXELFORMATDESCRIPTOR*) { return Refuse(); }
Surface* NoSurface(Surface*, int, int) {
    Refuse();
    return nullptr;
}
Surface* NoPopupSurface(int, int) {
    Refuse();
    return nullptr;
}
// There is nothing to release, because both surface creators return null.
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
bool NoDrawing(Surface*, int, int, int, int, const std::uint32_t*, int) { return Refuse(); }
bool NoClipboard(const char*, std::size_t) { return Refuse(); }
// The string is left untouched, so a caller must go by the result, not by its content.
bool NoClipboardText(std::string*) { return Refuse(); }

const Backend kRefused = {
    .name = "refused",
    .GetScreenMetrics = NoScreen,
    .PixelFormatCount = NoFormats,
    .OpenGLUnavailable = Why,
    .DescribePixelFormat = NoDescription,
    .CreateSurface = NoSurface,
    .CreatePopupSurface = NoPopupSurface,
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
    .DrawPixels = NoDrawing,
    .EventDescriptor = common::NoEventDescriptor,
    .PumpEvents = common::NoEvents,
    .ConnectionError = common::NeverLost,
    .SetSurfaceTitle = common::IgnoreTitle,
    .SetSurfaceCursor = common::IgnoreCursor,
    .ActivateSurface = common::IgnoreActivation,
    .QueryPointer = common::NoPointer,
    .GrabPointer = common::NoGrab,
    .SetClipboardText = NoClipboard,
    .GetClipboardText = NoClipboardText,
    .SetPrimaryText = NoClipboard,
    .GetPrimaryText = NoClipboardText,
};

}  // namespace

const Backend* RefusedBackend(const char* why) {
    g_why = why;
    return &kRefused;
}

}  // namespace vcl::backends
