// Shared pieces of the win32 tests: a window class whose procedure logs what it receives, windows
// with a pixel format and a current context, and reading what a window shows.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vcl/Messages.hpp"
#include "vcl/Windows.hpp"
#include "win32/dc.hpp"
#include "win32/handles.hpp"

namespace win32test {

using namespace vcl;

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const LoggedMessage&) const = default;
};

// Messages the test class's procedure received, in order (only while logging is on).
std::vector<LoggedMessage>& MessageLog();
void StartLogging();
void StopLogging();
// The logged message identifiers, those of `only` when it is not empty.
std::vector<UINT> LoggedIds(const std::vector<UINT>& only = {});

// The class every test window uses; its procedure logs, then calls DefWindowProcA.
const char* TestClassName();
// The same with CS_DBLCLKS.
const char* DoubleClickClassName();

HWND CreateTestWindow(int width, int height, DWORD style = WS_OVERLAPPED, HWND parent = nullptr,
                      void* createParam = nullptr);

// The first format whose descriptor satisfies pred, or 0.
template <class Pred>
int FindFormat(HDC dc, Pred pred) {
    int count = DescribePixelFormat(dc, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr);
    for (int i = 1; i <= count; ++i) {
        PIXELFORMATDESCRIPTOR pfd{};
        DescribePixelFormat(dc, i, sizeof pfd, &pfd);
        if (pred(pfd)) return i;
    }
    return 0;
}

// An RGBA 8-8-8 format with or without double buffering (not a palette one).
int TrueColourFormat(HDC dc, bool doubleBuffered);
// The generic 3-3-2 format (PFD_NEED_PALETTE) with or without double buffering.
int Rgb332Format(HDC dc, bool doubleBuffered);

// A window with a format and a context that is current on the calling thread. Tears all of it
// down in the destructor.
class GLWindow {
public:
    GLWindow(int width, int height, int format);
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    HWND hwnd = nullptr;
    HDC dc = nullptr;
    HGLRC rc = nullptr;
};

// What the window shows, w x h from the top-left corner, as 0x00RRGGBB words.
std::vector<std::uint32_t> Shown(HWND hwnd, int w, int h);

void ClearTo(float r, float g, float b);

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Live counts of the kinds a window, its DC, context and palette use, and heap blocks.
struct LiveCounts {
    int windows, dcs, contexts, palettes, heapBlocks;
    bool operator==(const LiveCounts&) const = default;
};
LiveCounts CountLive();
void PrintTo(const LiveCounts& c, std::ostream* os);

}  // namespace win32test
