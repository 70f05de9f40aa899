// _control87: the x87 control word and, on x86-64, the SSE unit's MXCSR.
#include "vcl/Float.hpp"

#include <cstdint>

namespace vcl {
namespace {

#if defined(__x86_64__) || defined(__i386__)
std::uint16_t ReadX87() {
    std::uint16_t cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw));
    return cw;
}
void WriteX87(std::uint16_t cw) { __asm__ __volatile__("fldcw %0" : : "m"(cw)); }
std::uint32_t ReadMxcsr() {
    std::uint32_t m;
    __asm__ __volatile__("stmxcsr %0" : "=m"(m));
    return m;
}
void WriteMxcsr(std::uint32_t m) { __asm__ __volatile__("ldmxcsr %0" : : "m"(m)); }
#endif

}  // namespace

unsigned int _control87(unsigned int NewWord, unsigned int Mask) {
#if defined(__x86_64__) || defined(__i386__)
    std::uint16_t cw = ReadX87();
    cw = static_cast<std::uint16_t>((cw & ~Mask) | (NewWord & Mask));
    WriteX87(cw);
    // MXCSR holds the same six exception masks, shifted up by 7 bits (bits 7-12).
    unsigned int em = Mask & MCW_EM;
    if (em) {
        std::uint32_t mx = ReadMxcsr();
        mx = (mx & ~(em << 7)) | ((NewWord & em) << 7);
        WriteMxcsr(mx);
    }
    return cw;
#else
    (void)NewWord;
    (void)Mask;
    return MCW_EM;
#endif
}

}  // namespace vcl
