#include "util/opaque_pixels.hpp"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vcl::util {
namespace {

// Eight pixels; with AVX2 one register, otherwise two.
using EightPixels = std::uint32_t __attribute__((vector_size(32)));
constexpr std::uint32_t kColour = 0x00FFFFFFu;
constexpr EightPixels kColours = {kColour, kColour, kColour, kColour, kColour, kColour, kColour, kColour};

}  // namespace

__attribute__((target_clones("avx2", "default")))
void CopyOpaquePixels(const void* src, void* dst, std::size_t count) {
    const auto* s = static_cast<const unsigned char*>(src);
    auto* d = static_cast<unsigned char*>(dst);
    for (std::size_t steps = count / 8; steps > 0; --steps, s += 32, d += 32) {
        EightPixels eight;
        std::memcpy(&eight, s, 32);
        eight &= kColours;
        std::memcpy(d, &eight, 32);
    }
    for (std::size_t rest = count % 8; rest > 0; --rest, s += 4, d += 4) {
        std::uint32_t one;
        std::memcpy(&one, s, 4);
        one &= kColour;
        std::memcpy(d, &one, 4);
    }
}

#if defined(__x86_64__)
namespace {

// Sixteen pixels a step, the mask selecting every fourth byte; the last step's mask covers only
// the pixels that are left (a masked-out byte is neither written nor faulted on).
__attribute__((target("avx512bw"))) void ClearFourthBytesAvx512(unsigned char* p, std::size_t count) {
    constexpr __mmask64 kFourthBytes = 0x8888888888888888ull;
    const __m512i zeros = _mm512_setzero_si512();
    for (; count >= 16; count -= 16, p += 64) _mm512_mask_storeu_epi8(p, kFourthBytes, zeros);
    if (count > 0) _mm512_mask_storeu_epi8(p, kFourthBytes & ((1ull << (4 * count)) - 1), zeros);
}

}  // namespace

// Chosen here, once, rather than by the compiler's function versions: those dispatch only calls
// made where every version is declared, and the callers are in other files.
void ClearFourthBytes(void* pixels, std::size_t count) {
    static const bool avx512 = __builtin_cpu_supports("avx512bw");
    if (avx512) return ClearFourthBytesAvx512(static_cast<unsigned char*>(pixels), count);
    CopyOpaquePixels(pixels, pixels, count);
}
#else
void ClearFourthBytes(void* pixels, std::size_t count) { CopyOpaquePixels(pixels, pixels, count); }
#endif

__attribute__((target_clones("avx2", "default")))
void SwapOpaquePixels(void* a, void* b, std::size_t count) {
    auto* x = static_cast<unsigned char*>(a);
    auto* y = static_cast<unsigned char*>(b);
    for (std::size_t steps = count / 8; steps > 0; --steps, x += 32, y += 32) {
        EightPixels fromX, fromY;
        std::memcpy(&fromX, x, 32);
        std::memcpy(&fromY, y, 32);
        fromX &= kColours;
        fromY &= kColours;
        std::memcpy(x, &fromY, 32);
        std::memcpy(y, &fromX, 32);
    }
    for (std::size_t rest = count % 8; rest > 0; --rest, x += 4, y += 4) {
        std::uint32_t fromX, fromY;
        std::memcpy(&fromX, x, 4);
        std::memcpy(&fromY, y, 4);
        fromX &= kColour;
        fromY &= kColour;
        std::memcpy(x, &fromY, 4);
        std::memcpy(y, &fromX, 4);
    }
}

}  // namespace vcl::util
