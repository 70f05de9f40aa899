// Memory for whole pictures: the rows of bitmaps, large blocks of the process heap (the DIB copies
// that are printed), and the images a print page keeps until its document is finished. The last
// three large blocks given back are kept for the next pictures of the same size, so a program that
// captures, converts or prints frame after frame writes into pages that are already mapped: the
// allocator hands multi-megabyte blocks back to the system as soon as they are free, and faulting
// fresh pages in for every frame costs more than the copy they are made for. (Three, because
// printing a capture holds three such pictures at once: the bitmap, its DIB copy and the page's
// image.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vcl::util {

class PixelMemory {
public:
    PixelMemory() = default;
    // bytes of memory, not initialised; raises std::bad_alloc when there is none.
    explicit PixelMemory(std::size_t bytes);
    ~PixelMemory();  // gives the block back
    PixelMemory(PixelMemory&& other) noexcept;
    PixelMemory& operator=(PixelMemory&& other) noexcept;

    std::uint8_t* data() const { return block_.get(); }
    std::size_t size() const { return size_; }

private:
    void Release() noexcept;
    std::unique_ptr<std::uint8_t[]> block_;
    std::size_t size_ = 0;
};

}  // namespace vcl::util
