/*
 * Creates the windows, formats and contexts the tests draw with, and records the messages their
 * windows receive. Both window classes share one procedure, which appends to a single log while
 * logging is on and then hands over to DefWindowProcA. The log is emptied when logging starts, not
 * when it stops, so it can be read after either. GLWindow builds window, DC, pixel format and
 * context in that order, each needing the one before, and its destructor unbinds the context
 * before taking things down.
 */
#include "win32_fixture.hpp"

#include <algorithm>
#include <ostream>

namespace win32test {
namespace {

bool g_logging = false;

LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the default handling, so messages that DefWindowProcA causes stand after the
    // one that caused them.
    if (g_logging) MessageLog().push_back({hwnd, message, wParam, lParam});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

std::vector<LoggedMessage>& MessageLog() {
    static std::vector<LoggedMessage> log;
    return log;
}

void StartLogging() {
    MessageLog().clear();
    g_logging = true;
}

void StopLogging() { g_logging = false; }

std::vector<UINT> LoggedIds(const std::vector<UINT>& only) {
    std::vector<UINT> ids;
    for (const LoggedMessage& m : MessageLog())
        if (only.empty() || std::find(only.begin(), only.end(), m.message) != only.end()) ids.push_back(m.message);
    return ids;
}

const char* TestClassName() {
    // The static runs the lambda on the first call only, so the class is registered once however
    // many windows are made.
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = LoggingProc;
        wc.lpszClassName = "Win32TestWindow";
        RegisterClassA(&wc);
        return "Win32TestWindow";
    }();
    return name;
}

const char* DoubleClickClassName() {
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = LoggingProc;
        wc.lpszClassName = "Win32TestDoubleClicks";
        RegisterClassA(&wc);
        return "Win32TestDoubleClicks";
    }();
    return name;
}

HWND CreateTestWindow(int width, int height, DWORD style, HWND parent, void* createParam) {
    return CreateWindowExA(0, TestClassName(), "test", style, 0, 0, width, height, parent, nullptr,
                           nullptr, createParam);
}

int TrueColourFormat(HDC dc, bool doubleBuffered) {
    return FindFormat(dc, [&](const PIXELFORMATDESCRIPTOR& p) {
        return p.iPixelType == PFD_TYPE_RGBA && p.cRedBits == 8 && !(p.dwFlags & PFD_NEED_PALETTE) &&
               ((p.dwFlags & PFD_DOUBLEBUFFER) != 0) == doubleBuffered;
    });
}

int Rgb332Format(HDC dc, bool doubleBuffered) {
    return FindFormat(dc, [&](const PIXELFORMATDESCRIPTOR& p) {
        return p.iPixelType == PFD_TYPE_RGBA && p.cColorBits == 8 && (p.dwFlags & PFD_NEED_PALETTE) &&
               ((p.dwFlags & PFD_DOUBLEBUFFER) != 0) == doubleBuffered;
    });
}

GLWindow::GLWindow(int width, int height, int format) {
    hwnd = CreateTestWindow(width, height);
    dc = GetDC(hwnd);
    // EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor. After a failure rc may be null, which the destructor checks.
    EXPECT_TRUE(SetPixelFormat(dc, format, nullptr));
    rc = wglCreateContext(dc);
    EXPECT_NE(rc, nullptr);
    EXPECT_TRUE(wglMakeCurrent(dc, rc));
}

GLWindow::~GLWindow() {
    wglMakeCurrent(nullptr, nullptr);
    if (rc) wglDeleteContext(rc);
    ReleaseDC(hwnd, dc);
    DestroyWindow(hwnd);
}

std::vector<std::uint32_t> Shown(HWND hwnd, int w, int h) {
    // Filled beforehand so that pixels the read left untouched stand out in a comparison.
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xDEADBEEF);
    EXPECT_TRUE(vcl::win32::ReadWindowPixels(hwnd, 0, 0, w, h, px.data(), w * 4));
    return px;
}

void ClearTo(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

LiveCounts CountLive() {
    using vcl::win32::HandleKind;
    using vcl::win32::LiveHandleCount;
    // The order must match the members of LiveCounts: all are int, so a swap would compile and
    // report wrong counts.
    return {LiveHandleCount(HandleKind::Window), LiveHandleCount(HandleKind::DC),
            LiveHandleCount(HandleKind::GLRC), LiveHandleCount(HandleKind::Palette),
            LiveHandleCount(HandleKind::HeapBlock)};
}

void PrintTo(const LiveCounts& c, std::ostream* os) {
    *os << "{windows " << c.windows << ", dcs " << c.dcs << ", contexts " << c.contexts << ", palettes "
        << c.palettes << ", heap blocks " << c.heapBlocks << "}";
}

}  // namespace win32test
