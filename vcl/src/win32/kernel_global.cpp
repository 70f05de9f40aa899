// Global memory: GlobalAlloc, GlobalLock, GlobalUnlock, GlobalSize, GlobalFree. Each block is an
// entry in the handle tables, so a freed or foreign HGLOBAL is refused instead of dereferenced.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "vcl/Windows.hpp"
#include "win32/handles.hpp"
#include "win32/last_error.hpp"

namespace vcl::win32 {
namespace {

struct GlobalBlock : HandleObject {
    std::unique_ptr<unsigned char[]> bytes;
    SIZE_T size = 0;
    int locks = 0;
};

GlobalBlock* Block(HGLOBAL h) { return LookupAs<GlobalBlock>(HandleKind::GlobalMemory, h); }

}  // namespace
}  // namespace vcl::win32

namespace vcl {

using namespace win32;

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    auto block = std::make_unique<GlobalBlock>();
    // One byte at least, so that every live block has an address to lock.
    block->bytes.reset(new (std::nothrow) unsigned char[dwBytes ? dwBytes : 1]);
    if (!block->bytes) return FailWith(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL{});
    if (uFlags & GMEM_ZEROINIT) std::memset(block->bytes.get(), 0, dwBytes ? dwBytes : 1);
    block->size = dwBytes;
    HGLOBAL h = RegisterAs<HGLOBAL>(HandleKind::GlobalMemory, std::move(block));
    return h ? h : FailWith(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL{});
}

LPVOID GlobalLock(HGLOBAL hMem) {
    GlobalBlock* b = Block(hMem);
    if (!b) return FailWith(ERROR_INVALID_HANDLE, LPVOID{});
    ++b->locks;
    return b->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    GlobalBlock* b = Block(hMem);
    if (!b) return FailWith(ERROR_INVALID_HANDLE, FALSE);
    if (b->locks > 0) --b->locks;
    SetError(ERROR_SUCCESS);
    return b->locks > 0 ? TRUE : FALSE;  // as Win32: FALSE with NO_ERROR once the last lock goes
}

SIZE_T GlobalSize(HGLOBAL hMem) {
    GlobalBlock* b = Block(hMem);
    return b ? b->size : FailWith(ERROR_INVALID_HANDLE, SIZE_T{0});
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    if (!UnregisterHandle(HandleKind::GlobalMemory, ToHandleValue(hMem))) return FailWith(ERROR_INVALID_HANDLE, hMem);
    return nullptr;
}

}  // namespace vcl
