// The two builds of the chain inside every process-code library: the SSE2 one, and one compiled
// for AVX2 whose packed passes take twice the lanes per instruction. Both perform the same IEEE
// operations in the same precision and order (a lane of a wider instruction is the same operation
// on the same value), so they give the same bits; neither contracts a multiply and an add.
//
// Every function of the chain lives in a namespace named after the build that compiled it, so
// that the two builds never share an out-of-line copy of an inline function. The library picks
// one build once at load, from the processor and the operating system.
#pragma once

#include <cpuid.h>
#include <cstdint>
#include <cstdlib>

#if defined(__AVX2__)
#define DYNARA_CHAIN_BUILD avx2
#else
#define DYNARA_CHAIN_BUILD sse2
#endif

namespace DynaraInstructionSet {

// AVX2 needs the processor's feature bit and an operating system that saves the YMM registers
// (OSXSAVE, and the SSE and AVX state enabled in XCR0). Setting DYNARA_PROCESS_SSE2 in the
// environment keeps the SSE2 build, so that both builds can be run on a processor with AVX2.
inline bool avx2Usable() {
    const char* forced = std::getenv("DYNARA_PROCESS_SSE2");
    if (forced != nullptr && forced[0] != '\0' && forced[0] != '0') return false;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
    constexpr unsigned osxsave = 1u << 27, avx = 1u << 28;
    if ((ecx & (osxsave | avx)) != (osxsave | avx)) return false;
    std::uint32_t xcr0Low = 0, xcr0High = 0;
    __asm__ __volatile__("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
    if ((xcr0Low & 6u) != 6u) return false;
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
    return (ebx & (1u << 5)) != 0;
}

}  // namespace DynaraInstructionSet
