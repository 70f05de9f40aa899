// Float: the run-time library's floating-point control.
#pragma once

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

// x87 control-word layout: bits 0-5 are the exception masks.
constexpr unsigned int EM_INVALID = 0x01;
constexpr unsigned int EM_DENORMAL = 0x02;
constexpr unsigned int EM_ZERODIVIDE = 0x04;
constexpr unsigned int EM_OVERFLOW = 0x08;
constexpr unsigned int EM_UNDERFLOW = 0x10;
constexpr unsigned int EM_INEXACT = 0x20;
constexpr unsigned int MCW_EM = 0x3F;

// Sets the bits of the calling thread's floating-point control word that Mask selects to those of
// NewWord, and returns the resulting word. On x86-64 the SSE unit does the arithmetic, so the
// exception masks are applied to MXCSR as well as to the x87 control word.
unsigned int _control87(unsigned int NewWord, unsigned int Mask);

}  // namespace vcl
#pragma GCC visibility pop
