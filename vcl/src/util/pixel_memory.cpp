// Picture memory, with three spare blocks kept for reuse.
#include "util/pixel_memory.hpp"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

namespace vcl::util {
namespace {

// Blocks below this come back from the allocator's own free lists without faults; above the
// upper bound the memory is not worth keeping unused.
constexpr std::size_t kSmallestKept = std::size_t(1) << 20;
constexpr std::size_t kLargestKept = std::size_t(64) << 20;

struct Spare {
    std::unique_ptr<std::uint8_t[]> block;
    std::size_t size = 0;
};

struct SpareBlocks {
    std::mutex lock;
    std::array<Spare, 3> kept;  // most recently given back first
};

// Never destroyed: pictures still alive at exit give their memory back after static destruction.
SpareBlocks& Spares() {
    static SpareBlocks* spares = new SpareBlocks;
    return *spares;
}

bool WorthKeeping(std::size_t bytes) { return bytes >= kSmallestKept && bytes <= kLargestKept; }

}  // namespace

PixelMemory::PixelMemory(std::size_t bytes) : size_(bytes) {
    if (WorthKeeping(bytes)) {
        SpareBlocks& spares = Spares();
        std::lock_guard<std::mutex> g(spares.lock);
        for (Spare& s : spares.kept)
            if (s.block && s.size == bytes) {
                block_ = std::move(s.block);
                s.size = 0;
                return;
            }
    }
    block_.reset(new std::uint8_t[bytes]);
}

PixelMemory::~PixelMemory() { Release(); }

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : block_(std::move(other.block_)), size_(std::exchange(other.size_, 0)) {}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
    if (this != &other) {
        Release();
        block_ = std::move(other.block_);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void PixelMemory::Release() noexcept {
    if (!block_ || !WorthKeeping(size_)) {
        block_.reset();
        return;
    }
    Spare dropped;  // an emptied slot, or else the oldest spare, freed outside the lock
    {
        SpareBlocks& spares = Spares();
        std::lock_guard<std::mutex> g(spares.lock);
        auto& kept = spares.kept;
        auto slot = std::find_if(kept.begin(), kept.end(), [](const Spare& s) { return !s.block; });
        if (slot == kept.end()) slot = kept.end() - 1;
        dropped = std::move(*slot);
        std::move_backward(kept.begin(), slot, slot + 1);
        kept.front() = Spare{std::move(block_), size_};
    }
    size_ = 0;
}

}  // namespace vcl::util
