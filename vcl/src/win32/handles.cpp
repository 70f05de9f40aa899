// Handle tables: one slot vector per kind, a free list, and a generation per slot.
#include "win32/handles.hpp"

#include <mutex>

namespace vcl::win32 {
namespace {

constexpr HandleValue kMark = 0x5A;
constexpr int kMarkShift = 56;
constexpr int kKindShift = 48;
constexpr int kGenerationShift = 24;
constexpr HandleValue kFieldMask = 0xFFFFFF;  // 24 bits: generation and index
constexpr std::uint32_t kMaxSlots = 1u << 24;

static_assert(sizeof(HandleValue) == 8, "handle values need 64 bits");

struct Slot {
    std::unique_ptr<HandleObject> object;
    std::uint32_t generation = 1;  // never 0, so no live value is 0
};

struct Table {
    std::mutex lock;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    int live = 0;
};

// The tables are never destroyed: objects still registered at exit stay as they are instead of
// being torn down after the backends they belong to have shut down.
Table& TableOf(HandleKind kind) {
    static Table* const tables = new Table[kHandleKindLimit];
    return tables[static_cast<int>(kind)];
}

bool ValidKind(HandleKind kind) {
    int k = static_cast<int>(kind);
    return k >= 1 && k < kHandleKindLimit;
}

HandleValue Encode(HandleKind kind, std::uint32_t generation, std::uint32_t index) {
    return kMark << kMarkShift | static_cast<HandleValue>(kind) << kKindShift |
           static_cast<HandleValue>(generation) << kGenerationShift | index;
}

// The slot a value names in the table of kind, or null when the value is not live there.
Slot* Find(Table& t, HandleKind kind, HandleValue handle) {
    if (handle >> kMarkShift != kMark) return nullptr;
    if (static_cast<HandleKind>(handle >> kKindShift & 0xFF) != kind) return nullptr;
    std::uint32_t index = static_cast<std::uint32_t>(handle & kFieldMask);
    std::uint32_t generation = static_cast<std::uint32_t>(handle >> kGenerationShift & kFieldMask);
    if (index >= t.slots.size()) return nullptr;
    Slot& s = t.slots[index];
    if (!s.object || s.generation != generation) return nullptr;
    return &s;
}

}  // namespace

HandleValue RegisterHandle(HandleKind kind, std::unique_ptr<HandleObject> object) {
    if (!ValidKind(kind) || !object) return 0;
    Table& t = TableOf(kind);
    std::lock_guard<std::mutex> g(t.lock);
    std::uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        if (t.slots.size() >= kMaxSlots) return 0;
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.object = std::move(object);
    ++t.live;
    return Encode(kind, s.generation, index);
}

HandleObject* LookupHandle(HandleKind kind, HandleValue handle) noexcept {
    if (!ValidKind(kind)) return nullptr;
    Table& t = TableOf(kind);
    std::lock_guard<std::mutex> g(t.lock);
    Slot* s = Find(t, kind, handle);
    return s ? s->object.get() : nullptr;
}

std::unique_ptr<HandleObject> UnregisterHandle(HandleKind kind, HandleValue handle) {
    if (!ValidKind(kind)) return nullptr;
    Table& t = TableOf(kind);
    std::lock_guard<std::mutex> g(t.lock);
    Slot* s = Find(t, kind, handle);
    if (!s) return nullptr;
    std::unique_ptr<HandleObject> object = std::move(s->object);
    // A new generation makes every copy of the old handle stale; 0 is skipped on wrap-around.
    s->generation = (s->generation + 1) & kFieldMask;
    if (s->generation == 0) s->generation = 1;
    t.freeSlots.push_back(static_cast<std::uint32_t>(handle & kFieldMask));
    --t.live;
    return object;
}

HandleKind DecodeHandleKind(HandleValue handle) noexcept {
    if (handle >> kMarkShift != kMark) return HandleKind{};
    HandleKind kind = static_cast<HandleKind>(handle >> kKindShift & 0xFF);
    return ValidKind(kind) ? kind : HandleKind{};
}

int LiveHandleCount(HandleKind kind) noexcept {
    if (!ValidKind(kind)) return 0;
    Table& t = TableOf(kind);
    std::lock_guard<std::mutex> g(t.lock);
    return t.live;
}

std::vector<HandleValue> LiveHandles(HandleKind kind) {
    std::vector<HandleValue> out;
    if (!ValidKind(kind)) return out;
    Table& t = TableOf(kind);
    std::lock_guard<std::mutex> g(t.lock);
    out.reserve(static_cast<std::size_t>(t.live));
    for (std::uint32_t i = 0; i < t.slots.size(); ++i)
        if (t.slots[i].object) out.push_back(Encode(kind, t.slots[i].generation, i));
    return out;
}

}  // namespace vcl::win32
