// Handle tables. Every HWND, HDC, HGLRC, HPALETTE, HBITMAP, HBRUSH and heap handle that the win32
// layer hands out is an opaque value that names a slot in the table of its kind:
//
//   bits 56-63  0x5A, the mark of a handle issued here
//   bits 48-55  the HandleKind
//   bits 24-47  the slot's generation, bumped every time the slot is freed
//   bits  0-23  the slot index
//
// A lookup checks the mark, the kind and the generation before it touches the slot, so a stale
// handle (its object was freed, the slot reused), a handle of another kind or any foreign value is
// refused with a null result, never dereferenced. The values are not canonical addresses either,
// so code that treats one as a pointer faults at once instead of reading someone's memory.
//
// Each table has its own lock; Lookup takes it and never allocates (the paint cycle calls it on
// every frame). The object behind a handle is used by the thread that owns it (the window's
// thread); the table only guards its own bookkeeping.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vcl::win32 {

// Kinds of handle. New kinds go at the end; device contexts of every sort (window, memory,
// printer) share the kind DC and tell themselves apart through DeviceContext::Kind().
enum class HandleKind : std::uint8_t {
    Window = 1,
    DC,
    GLRC,
    Palette,
    Bitmap,
    Brush,
    Heap,
    HeapBlock,
    Cursor,
    GlobalMemory,
};
constexpr int kHandleKindLimit = 11;  // one past the last kind

// Base of every object that lives behind a handle; the table owns it and deletes it through this.
class HandleObject {
public:
    virtual ~HandleObject() = default;
};

using HandleValue = std::uintptr_t;

// Puts the object in the table of its kind and returns its new handle (0 only if the table is
// full: 2^24 live objects of one kind).
HandleValue RegisterHandle(HandleKind kind, std::unique_ptr<HandleObject> object);

// The live object behind handle, or null when handle is not a live handle of this kind.
HandleObject* LookupHandle(HandleKind kind, HandleValue handle) noexcept;

// Takes the object out of the table and gives it back (null when handle is not live). The handle
// is dead from here on, even while the caller still holds the object.
std::unique_ptr<HandleObject> UnregisterHandle(HandleKind kind, HandleValue handle);

// The kind written in a value issued here, without checking that it is live; 0 for any value that
// was never issued by the tables (null, a pointer, a small integer).
HandleKind DecodeHandleKind(HandleValue handle) noexcept;

// Number of live objects of a kind. Tests prove with it that nothing leaks.
int LiveHandleCount(HandleKind kind) noexcept;

// The live handles of a kind at this moment, in slot order (allocates; not for the paint path).
std::vector<HandleValue> LiveHandles(HandleKind kind);

// Typed helpers: handles are pointer types (HWND, HDC, ...) in the public headers.
template <class Handle>
inline HandleValue ToHandleValue(Handle h) noexcept {
    return reinterpret_cast<HandleValue>(h);
}
template <class Handle>
inline Handle FromHandleValue(HandleValue v) noexcept {
    return reinterpret_cast<Handle>(v);
}
// The object of type T (which the kind guarantees) behind h, or null.
template <class T, class Handle>
inline T* LookupAs(HandleKind kind, Handle h) noexcept {
    return static_cast<T*>(LookupHandle(kind, ToHandleValue(h)));
}
template <class Handle>
inline Handle RegisterAs(HandleKind kind, std::unique_ptr<HandleObject> object) {
    return FromHandleValue<Handle>(RegisterHandle(kind, std::move(object)));
}

}  // namespace vcl::win32
