// The per-sample values that the passes of a sub-block hand to each other, and the small SSE
// helpers they share.
#pragma once

#include "DynaraInstructionSet.h"

#include <cstdint>
#include <emmintrin.h>
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace DynaraChain {
inline namespace DYNARA_CHAIN_BUILD {

// A sub-block holds at most this many samples (and at most t).
inline constexpr std::int32_t maxSubBlock = 64;
// The largest look-ahead whose quantised gains fit the gain line (192000 Hz gives 256).
inline constexpr std::int32_t maxGainLineLookAhead = 256;
inline constexpr std::int32_t paddedSubBlock = maxSubBlock + 4;
// Where sample 0 sits in the gain line: behind it the quantised gains of the t + 1 samples before.
inline constexpr std::int32_t gainLineBack = maxGainLineLookAhead + 4;

// Rounds a count up to whole groups of four; the packed passes run over the padding too, on
// copies of the last sample's values, and nothing reads what they leave there.
inline std::int32_t paddedCount(std::int32_t count) { return (count + 3) & ~3; }

struct Scratch {
    float guarded[paddedSubBlock];           // x' of channel 0
    float guardedRight[paddedSubBlock];      // x' of channel 1
    float level[paddedSubBlock];             // a
    float delayed[paddedSubBlock];           // channel 0's input of t samples ago
    float delayedRight[paddedSubBlock];      // channel 1's input of t samples ago
    float envelope[paddedSubBlock];          // envelope follower
    float lawGain[paddedSubBlock];           // g1, the leveler gain law's target
    float levelerGain[paddedSubBlock];       // gs
    float levelled[paddedSubBlock];          // L = a * gs
    float gateHold[paddedSubBlock];          // peak-held level
    float gate[paddedSubBlock];              // gate factor
    float candidateInOrder[paddedSubBlock];  // T, first sample first
    // T again, then its windowed minimum, last sample first (the order of the ring), with room
    // behind for the pyramid values of the samples before the sub-block.
    float candidate[paddedSubBlock + maxSubBlock];
    std::uint32_t firstDraw[paddedSubBlock];   // r1 of each sample
    std::uint32_t secondDraw[paddedSubBlock];  // r2 of each sample
    float dither0[paddedSubBlock];             // ditherValue0 of each sample
    float dither1[paddedSubBlock];             // ditherValue1 of each sample
    float smoothedMin[paddedSubBlock];         // smoothed windowed minimum sm
    float heldGain[paddedSubBlock];            // release-limited gain v
    // The quantised gains q in sample order: gainLine[gainLineBack + m] is the one of sample m,
    // for m from -(t + 1) (taken from the ring) to the end of the sub-block.
    float gainLine[gainLineBack + paddedSubBlock];
    // Beyond the gain line's size, the gain filter's three taps of each sample, taken from the ring.
    float tapFromRing[3][paddedSubBlock];
    alignas(16) double partialSum[paddedSubBlock];  // (widened(q) - tap 1) - tap 2
    alignas(16) double oldestTap[paddedSubBlock];   // tap 3, widened
    float filteredGain[paddedSubBlock];             // w
    float appliedGain[paddedSubBlock];              // H
    float output[paddedSubBlock];                   // channel 0's output sample
    float outputRight[paddedSubBlock];              // channel 1's output sample
};

// Repeats the last value of a per-sample array over the padding of its count.
inline void padFromLast(float* values, std::int32_t count) {
    for (std::int32_t j = count; j < paddedCount(count); ++j) values[j] = values[count - 1];
}

inline std::int32_t wrapOnce(std::int32_t index, std::int32_t ringLength) {
    return index >= ringLength ? index - ringLength : index;
}

// The copies of words: straight, to[i] = from[i], and reversed, to[i] = from[count - 1 - i], for
// i from 0 to count - 1, eight or four words at a time.
#if defined(__AVX2__)
inline __m256 reversed(__m256 words) {
    return _mm256_permutevar8x32_ps(words, _mm256_set_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
#endif
inline void copyWords(float* to, const float* from, std::int32_t count) {
    std::int32_t i = 0;
#if defined(__AVX2__)
    for (; i + 8 <= count; i += 8) _mm256_storeu_ps(to + i, _mm256_loadu_ps(from + i));
#endif
    for (; i + 4 <= count; i += 4) _mm_storeu_ps(to + i, _mm_loadu_ps(from + i));
    for (; i < count; ++i) to[i] = from[i];
}
inline void copyReversed(float* to, const float* from, std::int32_t count) {
    const float* const last = from + count - 1;
    std::int32_t i = 0;
#if defined(__AVX2__)
    for (; i + 8 <= count; i += 8) _mm256_storeu_ps(to + i, reversed(_mm256_loadu_ps(last - i - 7)));
#endif
    for (; i + 4 <= count; i += 4) {
        const __m128 words = _mm_loadu_ps(last - i - 3);
        _mm_storeu_ps(to + i, _mm_shuffle_ps(words, words, _MM_SHUFFLE(0, 1, 2, 3)));
    }
    for (; i < count; ++i) to[i] = last[-i];
}

// Splits the ring words at, at + 1, ... (at < N, length at most N) where they wrap, and calls
// body(i, word, run) for each part: the words i to i + run - 1 of the span start at ring word `word`.
template <typename Body>
[[gnu::always_inline]] inline void forEachPart(std::int32_t at, std::int32_t length, std::int32_t ringLength,
                                               Body body) {
    const std::int32_t first = ringLength - at < length ? ringLength - at : length;
    if (first > 0) body(0, at, first);
    if (first < length) body(first, 0, length - first);
}

// Between a straight array and the ring words from `at` on.
inline void copyFromRing(float* to, const float* ring, std::int32_t at, std::int32_t length, std::int32_t ringLength) {
    forEachPart(at, length, ringLength,
                [&](std::int32_t i, std::int32_t word, std::int32_t run) { copyWords(to + i, ring + word, run); });
}
inline void copyToRing(float* ring, std::int32_t at, const float* from, std::int32_t length, std::int32_t ringLength) {
    forEachPart(at, length, ringLength,
                [&](std::int32_t i, std::int32_t word, std::int32_t run) { copyWords(ring + word, from + i, run); });
}

// Between sample order and ring order, in which each sample sits one word further back:
// to[j] = ring[newest - j] and ring[newest - j] = from[j] (mod N), for j from 0 to count - 1.
inline void copyFromRingOrder(float* to, const float* ring, std::int32_t newest, std::int32_t count,
                              std::int32_t ringLength) {
    std::int32_t oldest = newest - (count - 1);
    if (oldest < 0) oldest += ringLength;
    forEachPart(oldest, count, ringLength, [&](std::int32_t i, std::int32_t word, std::int32_t run) {
        copyReversed(to + (count - i - run), ring + word, run);
    });
}
inline void copyToRingOrder(float* ring, std::int32_t newest, const float* from, std::int32_t count,
                            std::int32_t ringLength) {
    std::int32_t oldest = newest - (count - 1);
    if (oldest < 0) oldest += ringLength;
    forEachPart(oldest, count, ringLength, [&](std::int32_t i, std::int32_t word, std::int32_t run) {
        copyReversed(ring + word, from + (count - i - run), run);
    });
}

// Lane helpers. The recursions keep their values in the low lane; whatever the upper lanes carry
// is never used.
// The masks come from comparisons, every lane all ones or all zeros; a blend (AVX2 build) takes
// one instruction and one cycle on the recursions' paths where the masks take two.
inline __m128 choose(__m128 mask, __m128 ifSet, __m128 otherwise) {
#if defined(__AVX2__)
    return _mm_blendv_ps(otherwise, ifSet, mask);
#else
    return _mm_or_ps(_mm_and_ps(mask, ifSet), _mm_andnot_ps(mask, otherwise));
#endif
}
// A choice between two constants: `difference` holds the bits of ifSet ^ otherwise, so that
// otherwise ^ (mask & difference) is one of the two exactly.
inline __m128 chooseConstant(__m128 mask, __m128 difference, __m128 otherwise) {
#if defined(__AVX2__)
    return _mm_blendv_ps(otherwise, _mm_xor_ps(otherwise, difference), mask);
#else
    return _mm_xor_ps(otherwise, _mm_and_ps(mask, difference));
#endif
}
inline __m128 bitDifference(float a, float b) { return _mm_xor_ps(_mm_set1_ps(a), _mm_set1_ps(b)); }
// Conversions into the register they read, so that no other register's upper lanes are waited on.
inline __m128d widened(__m128 value) { return _mm_cvtss_sd(_mm_castps_pd(value), value); }
inline __m128 toFloat(__m128d value) { return _mm_cvtsd_ss(_mm_castpd_ps(value), value); }

// The lane types over which a law is written once for both of its forms: one sample at a time in a
// recursion (the Low types: the scalar instructions on the low lane, whose upper lanes are never
// used) and four samples at a time in a pass (the Four types; four doubles take one AVX register,
// or two SSE2 registers with samples 0-1 and 2-3). A lane of a packed instruction performs the same
// IEEE operation as the scalar instruction, so both forms give the same bits.
struct LowFloat {
    __m128 v;
    static LowFloat all(float x) { return {_mm_set1_ps(x)}; }
};
struct LowDouble {
    __m128d v;
    static LowDouble all(double x) { return {_mm_set1_pd(x)}; }
};
struct FourFloats {
    __m128 v;
    static FourFloats all(float x) { return {_mm_set1_ps(x)}; }
};
#if defined(__AVX2__)
struct FourDoubles {
    __m256d v;
    static FourDoubles all(double x) { return {_mm256_set1_pd(x)}; }
};
#else
struct FourDoubles {
    __m128d low, high;
    static FourDoubles all(double x) { return {_mm_set1_pd(x), _mm_set1_pd(x)}; }
};
#endif

inline LowFloat operator+(LowFloat a, LowFloat b) { return {_mm_add_ss(a.v, b.v)}; }
inline LowFloat operator*(LowFloat a, LowFloat b) { return {_mm_mul_ss(a.v, b.v)}; }
inline LowFloat minimum(LowFloat a, LowFloat b) { return {_mm_min_ss(a.v, b.v)}; }
inline FourFloats operator+(FourFloats a, FourFloats b) { return {_mm_add_ps(a.v, b.v)}; }
inline FourFloats operator*(FourFloats a, FourFloats b) { return {_mm_mul_ps(a.v, b.v)}; }
inline FourFloats minimum(FourFloats a, FourFloats b) { return {_mm_min_ps(a.v, b.v)}; }

inline LowDouble operator+(LowDouble a, LowDouble b) { return {_mm_add_sd(a.v, b.v)}; }
inline LowDouble operator-(LowDouble a, LowDouble b) { return {_mm_sub_sd(a.v, b.v)}; }
inline LowDouble operator*(LowDouble a, LowDouble b) { return {_mm_mul_sd(a.v, b.v)}; }
inline LowDouble operator/(LowDouble a, LowDouble b) { return {_mm_div_sd(a.v, b.v)}; }
inline LowDouble widen(LowFloat a) { return {widened(a.v)}; }
inline LowFloat narrow(LowDouble a) { return {toFloat(a.v)}; }

#if defined(__AVX2__)
#define DYNARA_FOUR_DOUBLES(a, b, op256, op128) \
    FourDoubles { op256((a).v, (b).v) }
#else
#define DYNARA_FOUR_DOUBLES(a, b, op256, op128) \
    FourDoubles { op128((a).low, (b).low), op128((a).high, (b).high) }
#endif
inline FourDoubles operator+(FourDoubles a, FourDoubles b) {
    return DYNARA_FOUR_DOUBLES(a, b, _mm256_add_pd, _mm_add_pd);
}
inline FourDoubles operator-(FourDoubles a, FourDoubles b) {
    return DYNARA_FOUR_DOUBLES(a, b, _mm256_sub_pd, _mm_sub_pd);
}
inline FourDoubles operator*(FourDoubles a, FourDoubles b) {
    return DYNARA_FOUR_DOUBLES(a, b, _mm256_mul_pd, _mm_mul_pd);
}
inline FourDoubles operator/(FourDoubles a, FourDoubles b) {
    return DYNARA_FOUR_DOUBLES(a, b, _mm256_div_pd, _mm_div_pd);
}
inline FourDoubles operator&(FourDoubles a, FourDoubles b) {
    return DYNARA_FOUR_DOUBLES(a, b, _mm256_and_pd, _mm_and_pd);
}
inline FourDoubles operator|(FourDoubles a, FourDoubles b) {
    return DYNARA_FOUR_DOUBLES(a, b, _mm256_or_pd, _mm_or_pd);
}
// a & ~b, and the masks of a > b and a < b (ordered comparisons: false where a lane is NaN).
inline FourDoubles andNot(FourDoubles a, FourDoubles b) {
    return DYNARA_FOUR_DOUBLES(b, a, _mm256_andnot_pd, _mm_andnot_pd);
}
#if defined(__AVX2__)
inline FourDoubles greater(FourDoubles a, FourDoubles b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_GT_OS)}; }
inline FourDoubles less(FourDoubles a, FourDoubles b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_LT_OS)}; }
#else
inline FourDoubles greater(FourDoubles a, FourDoubles b) {
    return {_mm_cmpgt_pd(a.low, b.low), _mm_cmpgt_pd(a.high, b.high)};
}
inline FourDoubles less(FourDoubles a, FourDoubles b) {
    return {_mm_cmplt_pd(a.low, b.low), _mm_cmplt_pd(a.high, b.high)};
}
#endif
#undef DYNARA_FOUR_DOUBLES

inline FourDoubles widen(FourFloats a) {
#if defined(__AVX2__)
    return {_mm256_cvtps_pd(a.v)};
#else
    return {_mm_cvtps_pd(a.v), _mm_cvtps_pd(_mm_movehl_ps(a.v, a.v))};
#endif
}
inline FourFloats narrow(FourDoubles a) {
#if defined(__AVX2__)
    return {_mm256_cvtpd_ps(a.v)};
#else
    return {_mm_movelh_ps(_mm_cvtpd_ps(a.low), _mm_cvtpd_ps(a.high))};
#endif
}
inline FourFloats loadFour(const float* at) { return {_mm_loadu_ps(at)}; }
inline void storeFour(float* at, FourFloats a) { _mm_storeu_ps(at, a.v); }
inline void storeFour(double* at, FourDoubles a) {
#if defined(__AVX2__)
    _mm256_storeu_pd(at, a.v);
#else
    _mm_storeu_pd(at, a.low);
    _mm_storeu_pd(at + 2, a.high);
#endif
}

// The largest integer not above each lane, without a branch: adding and removing 2^52 with the
// lane's sign rounds to an integer, which is then corrected downwards and given the sign back (so
// that -0 stays -0). NaN, the infinities and magnitudes of 2^52 and beyond are their own floor.
inline FourDoubles floorOf(FourDoubles value) {
    const FourDoubles signBit = FourDoubles::all(-0.0);
    const FourDoubles twoPow52 = FourDoubles::all(4503599627370496.0);
    const FourDoubles sign = value & signBit;
    const FourDoubles magnitude = andNot(value, signBit);
    const FourDoubles shift = twoPow52 | sign;
    FourDoubles rounded = (value + shift) - shift;
    rounded = rounded - (greater(rounded, value) & FourDoubles::all(1.0));
    rounded = andNot(rounded, signBit) | sign;
    const FourDoubles small = less(magnitude, twoPow52);
    return (small & rounded) | andNot(value, small);
}

}  // namespace DYNARA_CHAIN_BUILD
}  // namespace DynaraChain
