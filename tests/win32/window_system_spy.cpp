/*
 * Overlays the active backend's function table: a copy has some entries replaced with functions
 * that record calls or play scripted events, and the rest still reach the wrapped backend. The
 * entries are plain function pointers without an object, so they find the spy through one global,
 * which allows one spy at a time. Titles, cursors and activations stop at the recording, while
 * resizes and drawing are also passed on.
 */
#include "window_system_spy.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "win32/window.hpp"

namespace win32test {

using namespace vcl::backends;

namespace {
WindowSystemSpy* g_spy = nullptr;
Backend g_table;
}  // namespace

struct SpyOps {
    static WindowSystemSpy& S() { return *g_spy; }
    static int EventDescriptor() { return S().descriptor_; }
    static bool PumpEvents(void (*deliver)(const WindowEvent&)) {
        std::deque<WindowEvent> events;
        {
            // Held only while the queue is taken: a handler run by deliver may call Send without
            // deadlock, and its event waits for the next pump.
            std::lock_guard<std::mutex> g(S().lock_);
            // After a loss, queued events stay undelivered and the descriptor stays readable.
            if (S().lost_) return false;
            events.swap(S().events_);
            std::uint64_t count;
            // One read zeroes the whole counter: after three Sends it yields 3. With nothing sent
            // it fails at once, as the descriptor is non-blocking.
            [[maybe_unused]] ssize_t n = read(S().descriptor_, &count, sizeof count);
        }
        for (const WindowEvent& e : events) deliver(e);
        return true;
    }
    static const char* ConnectionError() {
        std::lock_guard<std::mutex> g(S().lock_);
        return S().lost_ ? "spy display: the connection was closed" : nullptr;
    }
    static void SetSurfaceTitle(Surface* s, const char* utf8) { S().titles.emplace_back(s, utf8); }
    static void SetSurfaceCursor(Surface* s, PointerShape shape) { S().cursors.emplace_back(s, shape); }
    static void ActivateSurface(Surface* s) { S().activations.push_back(s); }
    static bool ResizeSurface(Surface* s, int w, int h) {
        ++S().resizes;
        return S().wrapped_->ResizeSurface(s, w, h);
    }
    static bool DrawPixels(Surface* s, int x, int y, int w, int h, const std::uint32_t* bgra, int strideBytes) {
        // Stored as edges, not sizes: x 10, y 20, w 30, h 40 gives {10, 20, 40, 60}.
        S().drawn.emplace_back(s, vcl::RECT{x, y, x + w, y + h});
        return S().wrapped_->DrawPixels(s, x, y, w, h, bgra, strideBytes);
    }
};

WindowSystemSpy::WindowSystemSpy() : descriptor_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    g_spy = this;
    // Taken before Exchange, so that forwarded calls reach the real backend and not the spy
    // itself.
    wrapped_ = &Active();
    g_table = *wrapped_;
    g_table.name = "spy";
    g_table.EventDescriptor = SpyOps::EventDescriptor;
    g_table.PumpEvents = SpyOps::PumpEvents;
    g_table.ConnectionError = SpyOps::ConnectionError;
    g_table.SetSurfaceTitle = SpyOps::SetSurfaceTitle;
    g_table.SetSurfaceCursor = SpyOps::SetSurfaceCursor;
    g_table.ActivateSurface = SpyOps::ActivateSurface;
    g_table.ResizeSurface = SpyOps::ResizeSurface;
    g_table.DrawPixels = SpyOps::DrawPixels;
    Exchange(g_table);
}

WindowSystemSpy::~WindowSystemSpy() {
    // The old table returns first, while the spy's functions still have their object and
    // descriptor.
    Exchange(*wrapped_);
    g_spy = nullptr;
    close(descriptor_);
}

void WindowSystemSpy::Send(const WindowEvent& event) {
    std::lock_guard<std::mutex> g(lock_);
    events_.push_back(event);
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(descriptor_, &one, sizeof one);
}

void WindowSystemSpy::LoseConnection() {
    std::lock_guard<std::mutex> g(lock_);
    lost_ = true;
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(descriptor_, &one, sizeof one);
}

Surface* SurfaceOf(vcl::HWND hwnd) {
    vcl::win32::Window* w = vcl::win32::LookupWindow(hwnd);
    return w ? w->surface : nullptr;
}

}  // namespace win32test
