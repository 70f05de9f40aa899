// The backend seam: the one table of operations through which the win32 layer reaches a window
// system and OpenGL. The win32 layer keeps all Win32 bookkeeping (handles, messages, the per-thread
// current HGLRC, format matching); a backend only owns drawables and rendering contexts:
//
//   - a Surface is a window's drawable (headless: pbuffers the size of the window; x11: an X
//     window with an EGL window surface). It has no pixel format until SetSurfaceFormat.
//   - a Context is a rendering context made for the pixel format of the surface it was created on.
//   - pixel formats are numbered from 1, as Win32 numbers them, and described as
//     PIXELFORMATDESCRIPTORs.
//   - what the window system reports (exposures, sizes, the mouse, the keyboard, the focus, a
//     close request) comes out of PumpEvents as WindowEvents in the backend's own neutral terms;
//     the win32 layer turns them into Win32 messages (win32/window_events.cpp).
//
// The backend is chosen once, at the first call of Active(): LUMIVANE_BACKEND=headless|x11; when
// unset, x11 if an x11 backend is compiled in and DISPLAY opens, else headless. A value that names
// no backend of the build, or one that cannot start (x11 without a display), is refused: then
// StartUpFailure() says so, naming the value and what is accepted, and the chosen table fails
// every operation with that reason (refused_backend.hpp). Tests may wrap the active backend in the
// recording decorator (recording/recording_backend.hpp), which forwards every operation.
//
// An operation that fails records its cause (backend_error.hpp) for the win32 layer.
//
// A new backend is a folder and one line in the list of backend.cpp. One that renders through EGL
// (another window system, or an EGL device without one) opens its display with egl::StartDisplay,
// lists its formats with egl::BuildFormats for its surface kind, derives its window from
// egl::WindowCore and gives egl::ContextPlatform its display and draw surface; the format,
// context, binding and palette entries of its table are then the shared ones (../egl). What stays
// its own: creating, sizing, presenting and reading its drawables and, with a window system, the
// events (common_operations.hpp has the entries of a backend without one).
//
// Operations are plain function pointers so that the paint path (MakeCurrent, SwapBuffers) costs
// one indirect call. None of them may allocate with operator new on that path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "util/pixel_memory.hpp"
#include "vcl/Windows.hpp"

namespace vcl::backends {

// Each backend derives its own surface and context from these and casts back in its operations.
struct Surface {};
struct Context {};

// The standard cursor shapes a window can show (not "CursorShape": Xlib has a macro of that name).
enum class PointerShape {
    Arrow, IBeam, Wait, Cross, UpArrow, SizeNWSE, SizeNESW, SizeWE, SizeNS, SizeAll, No, Hand,
    AppStarting, Help, Hidden
};

// Modifier keys and mouse buttons held when an input event happened.
enum InputState : unsigned {
    kShiftDown = 1u << 0,
    kControlDown = 1u << 1,
    kAltDown = 1u << 2,
    kLeftButtonDown = 1u << 3,
    kMiddleButtonDown = 1u << 4,
    kRightButtonDown = 1u << 5,
};

enum class MouseButton { Left, Middle, Right, WheelUp, WheelDown, WheelLeft, WheelRight };

enum class WindowEventKind {
    Expose,        // a part of the window must be drawn again: x, y, width, height
    Configure,     // a top-level window was moved or sized from outside: its screen x, y, size
    Mapped,        // a top-level window was shown (de-iconified) from outside
    Unmapped,      // ... or hidden (iconified)
    ButtonPress,   // button, x, y (in the window), rootX, rootY, state before the press
    ButtonRelease, // as ButtonPress, state before the release
    Motion,        // x, y, rootX, rootY, state
    Enter,         // the pointer came into the window (x, y, rootX, rootY)
    Leave,         // ... or left it
    KeyPress,      // virtualKey, character (0 when the key types none), repeat, state
    KeyRelease,    // virtualKey, state
    FocusIn,       // a top-level window got the keyboard from the window system
    FocusOut,      // ... or lost it
    CloseRequest,  // the window manager's close button of a top-level window
};

struct WindowEvent {
    WindowEventKind kind;
    Surface* surface;   // the window the event is for
    std::uint32_t time; // milliseconds, the window system's clock
    int x, y;           // in the window (Expose, pointer events) or on the screen (Configure)
    int width, height;  // Expose, Configure
    int rootX, rootY;   // pointer events: the position on the screen
    unsigned state;     // InputState bits
    MouseButton button;
    unsigned virtualKey;  // VK_ code
    char32_t character;   // what the key typed, as a Unicode code point
    bool repeat;          // a key held down that repeats
};

struct ScreenMetrics {
    int pixelsPerInchX;
    int pixelsPerInchY;
    int width;  // pixels
    int height;
    int bitsPerPixel;
    int monitors;  // screens a user can see: 0 when the windows are off-screen surfaces
};

struct Backend {
    const char* name;

    ScreenMetrics (*GetScreenMetrics)();

    // Pixel formats, 1..PixelFormatCount().
    int (*PixelFormatCount)();
    // Null when OpenGL started (the display is up and offers pixel formats); else why not, as a
    // whole sentence: what is missing and the Debian packages that provide it. Asking may start it.
    const char* (*OpenGLUnavailable)();
    bool (*DescribePixelFormat)(int format, PIXELFORMATDESCRIPTOR* out);

    // Window surfaces. parent is the surface of the parent window (null for a top-level one);
    // the headless backend ignores it, an X11 one nests its windows with it.
    Surface* (*CreateSurface)(Surface* parent, int width, int height);
    // A top-level surface outside the window manager's care, for short-lived windows over the
    // others (popup menus, hints): no frame, placed where the program says, never given the
    // keyboard by the window system. x11: an override-redirect window with save-under; headless:
    // an ordinary surface. The other surface operations apply to it as to any top-level one.
    Surface* (*CreatePopupSurface)(int width, int height);
    void (*DestroySurface)(Surface* surface);
    bool (*ResizeSurface)(Surface* surface, int width, int height);
    // Where the window sits in its parent (on the screen for a top-level one) and whether it is
    // shown itself; a shown window inside a hidden one stays unseen. The headless backend has
    // nothing to place; an X11 one moves and maps its windows.
    void (*PlaceSurface)(Surface* surface, int x, int y, bool shown);
    // Gives the surface its one pixel format; false when the format is unknown or refused.
    bool (*SetSurfaceFormat)(Surface* surface, int format);

    // Rendering contexts, for the surface's pixel format (null when it has none or on failure).
    Context* (*CreateContext)(Surface* surface);
    void (*DeleteContext)(Context* context);
    // Binds context to surface on the calling thread; (null, null) unbinds.
    bool (*MakeCurrent)(Surface* surface, Context* context);
    // Presents the back buffer of a double-buffered surface (a single-buffered one is flushed).
    bool (*SwapBuffers)(Surface* surface);

    // What the surface shows, as win32::ReadWindowPixels lays it out.
    bool (*ReadPixels)(Surface* surface, int x, int y, int w, int h, std::uint32_t* bgra,
                       int strideBytes);
    // The whole frame the window presented last, when the backend already holds it in memory as
    // the rows of a bottom-up 32-bit DIB of width x height (the window's size), pixels laid out as
    // ReadPixels gives them: shared, never written again by the backend, so that a capture into a
    // bitmap of the window's size takes it without a copy. Null when it holds no such frame (then
    // ReadPixels gives it); a table may leave the entry null.
    std::shared_ptr<const util::PixelMemory> (*SharedFrame)(Surface* surface, int width, int height) = nullptr;
    // The window's realised palette (entries copied); palette formats show their pixels through it.
    bool (*RealizePalette)(Surface* surface, const PALETTEENTRY* entries, int count);
    // Puts pixels, laid out as ReadPixels gives them, into the picture of a window without a pixel
    // format (backends/window_picture.hpp): the window shows them and ReadPixels gives them back.
    // False for a window with a pixel format, which shows what OpenGL draws.
    bool (*DrawPixels)(Surface* surface, int x, int y, int w, int h, const std::uint32_t* bgra,
                       int strideBytes);

    // ---- The window system's side: events, titles, cursors, focus ----
    // A file descriptor that becomes readable when the window system has sent something; -1
    // when there is none (headless). A waiting message loop polls it.
    int (*EventDescriptor)();
    // Hands every event that has arrived to deliver, in order, without waiting; false once the
    // connection to the window system is lost (then ConnectionError says why).
    bool (*PumpEvents)(void (*deliver)(const WindowEvent& event));
    // Null while the window system is there; else a message that names it and says what happened.
    const char* (*ConnectionError)();
    // A top-level window's title, UTF-8.
    void (*SetSurfaceTitle)(Surface* surface, const char* utf8);
    // The cursor shown while the pointer is over the window.
    void (*SetSurfaceCursor)(Surface* surface, PointerShape shape);
    // Asks the window system to give a top-level window the keyboard.
    void (*ActivateSurface)(Surface* surface);
    // Where the pointer is on the screen; false when the backend has no pointer.
    bool (*QueryPointer)(int* rootX, int* rootY);
    // While grabbed for a (popup) surface, the pointer's presses, releases and motion anywhere on
    // the screen come to the program: over its own windows as usual, elsewhere as events of that
    // surface, placed relative to it. So an open menu sees the press outside that closes it.
    // grab false gives the pointer back. Nothing to do without a window system.
    void (*GrabPointer)(Surface* surface, bool grab);

    // ---- The clipboard: text, UTF-8 ----
    // Makes text the clipboard's content (x11: this process owns the CLIPBOARD selection and
    // answers other clients with it; headless: a clipboard of the process's own).
    bool (*SetClipboardText)(const char* utf8, std::size_t length);
    // The clipboard's text into out (cleared first); false when the clipboard holds no text or its
    // owner does not answer.
    bool (*GetClipboardText)(std::string* out);
    // The same for X's primary selection, the text last selected, which the middle button pastes
    // (headless: a second store of the process's own).
    bool (*SetPrimaryText)(const char* utf8, std::size_t length);
    bool (*GetPrimaryText)(std::string* out);
};

// The backend in use (chosen on the first call; the recording decorator while one is installed).
const Backend& Active() noexcept;

// Replaces the active backend and returns the one it replaces. For the recording decorator: the
// new table must forward to the old one, whose surfaces and contexts stay the ones in use.
const Backend& Exchange(const Backend& replacement) noexcept;

// The backend start-up chose (never the decorator).
const Backend& Chosen() noexcept;

// Null when start-up found a backend; else why LUMIVANE_BACKEND's value was refused, a sentence
// that names the value and the accepted ones. Asking makes the choice.
const char* StartUpFailure() noexcept;

}  // namespace vcl::backends
