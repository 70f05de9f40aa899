// Moving 32-bit pixels of the layout every opaque 32-bit surface here shares (bytes B, G, R and a
// fourth byte that is kept zero: readers of a DIB take a non-zero one for alpha). These loops run
// over whole pictures (every capture clears the fourth bytes of what the driver read), so they
// move eight pixels per step and are built twice, for AVX2 and for the baseline instruction set,
// the loader picking one for the machine; ClearFourthBytes also has an AVX-512 loop, which it
// picks itself at its first call.
#pragma once

#include <bit>
#include <cstddef>

namespace vcl::util {

static_assert(std::endian::native == std::endian::little,
              "pixel words are the bytes B, G, R, X read as a little-endian word");

// Copies count pixels from src to dst (apart, or the very same place; any alignment), writing each
// one's fourth byte as zero.
void CopyOpaquePixels(const void* src, void* dst, std::size_t count);

// Writes the fourth byte of count pixels as zero where they are (any alignment), and nothing else.
// Captures call it on each band of rows the driver has just read: where AVX-512 is there it stores
// the zeros through a byte mask and reads nothing, about a third faster than the and-mask loop.
void ClearFourthBytes(void* pixels, std::size_t count);

// Exchanges count pixels between a and b (apart), writing each one's fourth byte as zero.
void SwapOpaquePixels(void* a, void* b, std::size_t count);

}  // namespace vcl::util
