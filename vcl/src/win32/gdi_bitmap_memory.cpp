// Bitmap memory, with one spare block kept for reuse.
#include "win32/gdi_bitmap_memory.hpp"

#include <mutex>
#include <utility>

namespace vcl::win32 {
namespace {

// Blocks below this come back from the allocator's own free lists without faults; above the
// upper bound the memory is not worth keeping unused.
constexpr std::size_t kSmallestKept = std::size_t(1) << 20;
constexpr std::size_t kLargestKept = std::size_t(64) << 20;

struct SpareBlock {
    std::mutex lock;
    std::unique_ptr<std::uint8_t[]> bits;
    std::size_t bytes = 0;
};

// Never destroyed: bitmaps still alive at exit give their memory back after static destruction.
SpareBlock& Spare() {
    static SpareBlock* spare = new SpareBlock;
    return *spare;
}

}  // namespace

std::unique_ptr<std::uint8_t[]> AllocateBitmapBits(std::size_t bytes) {
    if (bytes >= kSmallestKept && bytes <= kLargestKept) {
        SpareBlock& spare = Spare();
        std::lock_guard<std::mutex> g(spare.lock);
        if (spare.bits && spare.bytes == bytes) {
            spare.bytes = 0;
            return std::move(spare.bits);
        }
    }
    return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[bytes]);
}

void ReleaseBitmapBits(std::unique_ptr<std::uint8_t[]> bits, std::size_t bytes) noexcept {
    if (!bits || bytes < kSmallestKept || bytes > kLargestKept) return;
    std::unique_ptr<std::uint8_t[]> replaced;  // freed outside the lock
    SpareBlock& spare = Spare();
    std::lock_guard<std::mutex> g(spare.lock);
    replaced = std::move(spare.bits);
    spare.bits = std::move(bits);
    spare.bytes = bytes;
}

}  // namespace vcl::win32
