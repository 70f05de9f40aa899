#include "backends/x11/surface_registry.hpp"

#include <mutex>
#include <unordered_map>

namespace vcl::backends::x11 {
namespace {

// Windows are made and destroyed on whichever thread owns them; the pump reads on its own.
std::mutex g_lock;
std::unordered_map<::Window, WindowSurface*>& Surfaces() {
    static auto* surfaces = new std::unordered_map<::Window, WindowSurface*>;  // outlives exit-time destructors
    return *surfaces;
}

}  // namespace

void RegisterSurface(WindowSurface& surface) {
    std::lock_guard<std::mutex> g(g_lock);
    Surfaces()[surface.window] = &surface;
}

void UnregisterSurface(const WindowSurface& surface) {
    std::lock_guard<std::mutex> g(g_lock);
    auto it = Surfaces().find(surface.window);
    if (it != Surfaces().end() && it->second == &surface) Surfaces().erase(it);
}

WindowSurface* FindSurface(::Window window) {
    std::lock_guard<std::mutex> g(g_lock);
    auto it = Surfaces().find(window);
    return it == Surfaces().end() ? nullptr : it->second;
}

}  // namespace vcl::backends::x11
