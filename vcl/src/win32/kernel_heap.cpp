// The process heap: GetProcessHeap, HeapAlloc, HeapFree, HeapSize.
//
// Blocks are plain malloc memory (the caller writes into them), except large ones, which are
// picture memory (util/pixel_memory.hpp): a DIB copied for printing, frame after frame, then lands
// in pages that are mapped already. Each block also has a HeapBlock entry in the handle tables, so
// that live blocks are counted like every other object, and an index from address to entry, so
// that HeapFree refuses what HeapAlloc did not give out.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "util/pixel_memory.hpp"
#include "vcl/Windows.hpp"
#include "win32/handles.hpp"
#include "win32/last_error.hpp"

namespace vcl::win32 {
namespace {

struct Heap : HandleObject {};

// Above this a block is picture memory.
constexpr SIZE_T kLargeBlock = SIZE_T(1) << 20;

struct HeapBlock : HandleObject {
    void* memory = nullptr;  // malloc memory, or large.data()
    util::PixelMemory large;
    SIZE_T size = 0;
    ~HeapBlock() override {
        if (!large.data()) std::free(memory);
    }
};

struct BlockIndex {
    std::mutex lock;
    std::unordered_map<const void*, HandleValue> byAddress;
};

BlockIndex& Blocks() {
    static BlockIndex* const index = new BlockIndex;
    return *index;
}

// The one heap of the process, made on first use and live until exit.
HANDLE ProcessHeap() {
    static const HANDLE heap = RegisterAs<HANDLE>(HandleKind::Heap, std::make_unique<Heap>());
    return heap;
}

bool IsProcessHeap(HANDLE h) { return h && h == ProcessHeap() && LookupHandle(HandleKind::Heap, ToHandleValue(h)); }

}  // namespace
}  // namespace vcl::win32

namespace vcl {

HANDLE GetProcessHeap() { return win32::ProcessHeap(); }

LPVOID HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes) {
    using namespace win32;
    if (!IsProcessHeap(hHeap)) return FailWith<LPVOID>(ERROR_INVALID_HANDLE, nullptr);
    auto block = std::make_unique<HeapBlock>();
    const bool zero = dwFlags & HEAP_ZERO_MEMORY;
    if (dwBytes >= kLargeBlock) {
        try {
            block->large = util::PixelMemory(dwBytes);
        } catch (const std::bad_alloc&) {
            return FailWith<LPVOID>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
        }
        block->memory = block->large.data();
        if (zero) std::memset(block->memory, 0, dwBytes);
    } else {
        // malloc(0) may give null; a zero-byte block is still a block of its own.
        block->memory = zero ? std::calloc(dwBytes ? dwBytes : 1, 1) : std::malloc(dwBytes ? dwBytes : 1);
        if (!block->memory) return FailWith<LPVOID>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    }
    void* memory = block->memory;
    block->size = dwBytes;
    HandleValue h = RegisterHandle(HandleKind::HeapBlock, std::move(block));
    if (!h) return FailWith<LPVOID>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    BlockIndex& index = Blocks();
    std::lock_guard<std::mutex> g(index.lock);
    index.byAddress.emplace(memory, h);
    return memory;
}

BOOL HeapFree(HANDLE hHeap, DWORD /*dwFlags*/, LPVOID lpMem) {
    using namespace win32;
    if (!IsProcessHeap(hHeap)) return FailWith(ERROR_INVALID_HANDLE, FALSE);
    if (!lpMem) return TRUE;  // freeing null succeeds and does nothing, as in Win32
    HandleValue h;
    {
        BlockIndex& index = Blocks();
        std::lock_guard<std::mutex> g(index.lock);
        auto it = index.byAddress.find(lpMem);
        if (it == index.byAddress.end()) return FailWith(ERROR_INVALID_PARAMETER, FALSE);
        h = it->second;
        index.byAddress.erase(it);
    }
    UnregisterHandle(HandleKind::HeapBlock, h);  // the block's destructor frees the memory
    return TRUE;
}

SIZE_T HeapSize(HANDLE hHeap, DWORD /*dwFlags*/, LPCVOID lpMem) {
    using namespace win32;
    if (!IsProcessHeap(hHeap)) return FailWith(ERROR_INVALID_HANDLE, static_cast<SIZE_T>(-1));
    BlockIndex& index = Blocks();
    std::lock_guard<std::mutex> g(index.lock);
    auto it = index.byAddress.find(lpMem);
    if (it == index.byAddress.end()) return FailWith(ERROR_INVALID_PARAMETER, static_cast<SIZE_T>(-1));
    auto* block = static_cast<HeapBlock*>(LookupHandle(HandleKind::HeapBlock, it->second));
    return block ? block->size : static_cast<SIZE_T>(-1);
}

}  // namespace vcl
