// The memory that holds bitmaps' rows. The block of the last large bitmap freed is kept for the
// next bitmap of the same size: a program that captures or converts frame after frame then
// writes into pages that are already mapped. The allocator hands multi-megabyte blocks back to
// the system as soon as they are free, and faulting fresh pages in for every frame costs more
// than the copy they are made for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vcl::win32 {

// bytes of memory, not initialised; raises std::bad_alloc when there is none.
std::unique_ptr<std::uint8_t[]> AllocateBitmapBits(std::size_t bytes);

// Takes back the rows of a bitmap that is being freed (bytes long).
void ReleaseBitmapBits(std::unique_ptr<std::uint8_t[]> bits, std::size_t bytes) noexcept;

}  // namespace vcl::win32
