// The per-sample values that the passes of a sub-block hand to each other, and the small SSE
// helpers they share.
#pragma once

#include "DynaraInstructionSet.h"

#include <cstddef>
#include <cstdint>
#include <emmintrin.h>
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace DynaraChain {
inline namespace DYNARA_CHAIN_BUILD {

// A sub-block holds at most this many samples (and at most t).
inline constexpr std::int32_t maxSubBlock = 64;
// The largest look-ahead whose pyramid runs on an unwrapped window (192000 Hz gives 256).
inline constexpr std::int32_t maxWindowLookAhead = 256;
inline constexpr std::int32_t paddedSubBlock = maxSubBlock + 4;
// Where sample 0 sits in the gain line: behind it the quantised gains of the t + 1 samples before.
inline constexpr std::int32_t gainLineBack = maxWindowLookAhead + 4;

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
    float candidate[paddedSubBlock + maxWindowLookAhead / 2];
    std::uint32_t firstDraw[paddedSubBlock];   // r1 of each sample
    std::uint32_t secondDraw[paddedSubBlock];  // r2 of each sample
    float dither0[paddedSubBlock];             // ditherValue0 of each sample
    float dither1[paddedSubBlock];             // ditherValue1 of each sample
    float smoothedMin[paddedSubBlock];         // smoothed windowed minimum sm
    float heldGain[paddedSubBlock];            // release-limited gain v
    // The quantised gains q in sample order: gainLine[gainLineBack + m] is the one of sample m,
    // for m from -(t + 1) (taken from the ring) to the end of the sub-block.
    float gainLine[gainLineBack + paddedSubBlock];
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

// The ring index one word further on, wrapped without a branch.
inline std::int32_t nextIndex(std::int32_t index, std::int32_t ringLength) {
    const std::int32_t ahead = index + 1;
    return ahead - (ringLength & -static_cast<std::int32_t>(ahead >= ringLength));
}

// Splits the samples 0 .. count - 1 into runs over which none of the ring positions in `at`
// (each one word further back per sample) wraps, calls body(j, run) for each run and leaves the
// positions where the next sample would find them. A position wraps at most once in a sub-block.
template <std::size_t K, typename Body>
[[gnu::always_inline]] inline void forEachRun(std::int32_t count, std::int32_t (&at)[K], std::int32_t ringLength,
                                              Body body) {
    for (std::int32_t j = 0; j < count;) {
        std::int32_t run = count - j;
        for (std::size_t k = 0; k < K; ++k) run = at[k] + 1 < run ? at[k] + 1 : run;
        body(j, run);
        for (std::size_t k = 0; k < K; ++k) {
            at[k] -= run;
            if (at[k] < 0) at[k] += ringLength;
        }
        j += run;
    }
}

// Copies between sample order and ring order (one word back per sample), four words at a time:
// to[i] = from[-i], and to[-i] = from[i], for i from 0 to count - 1.
#if defined(__AVX2__)
inline __m256 reversed(__m256 words) {
    return _mm256_permutevar8x32_ps(words, _mm256_set_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
#endif
inline void copyFromRingOrder(float* to, const float* from, std::int32_t count) {
    std::int32_t i = 0;
#if defined(__AVX2__)
    for (; i + 8 <= count; i += 8) _mm256_storeu_ps(to + i, reversed(_mm256_loadu_ps(from - i - 7)));
#endif
    for (; i + 4 <= count; i += 4) {
        const __m128 words = _mm_loadu_ps(from - i - 3);
        _mm_storeu_ps(to + i, _mm_shuffle_ps(words, words, _MM_SHUFFLE(0, 1, 2, 3)));
    }
    for (; i < count; ++i) to[i] = from[-i];
}
inline void copyToRingOrder(float* to, const float* from, std::int32_t count) {
    std::int32_t i = 0;
#if defined(__AVX2__)
    for (; i + 8 <= count; i += 8) _mm256_storeu_ps(to - i - 7, reversed(_mm256_loadu_ps(from + i)));
#endif
    for (; i + 4 <= count; i += 4) {
        const __m128 samples = _mm_loadu_ps(from + i);
        _mm_storeu_ps(to - i - 3, _mm_shuffle_ps(samples, samples, _MM_SHUFFLE(0, 1, 2, 3)));
    }
    for (; i < count; ++i) to[-i] = from[i];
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

// The largest integer not above each lane, without a branch: adding and removing 2^52 with the
// lane's sign rounds to an integer, which is then corrected downwards and given the sign back (so
// that -0 stays -0). NaN, the infinities and magnitudes of 2^52 and beyond are their own floor.
inline __m128d floorPacked(__m128d value) {
    const __m128d signBit = _mm_set1_pd(-0.0);
    const __m128d twoPow52 = _mm_set1_pd(4503599627370496.0);
    const __m128d sign = _mm_and_pd(value, signBit);
    const __m128d magnitude = _mm_andnot_pd(signBit, value);
    const __m128d shift = _mm_or_pd(twoPow52, sign);
    __m128d rounded = _mm_sub_pd(_mm_add_pd(value, shift), shift);
    rounded = _mm_sub_pd(rounded, _mm_and_pd(_mm_cmpgt_pd(rounded, value), _mm_set1_pd(1.0)));
    rounded = _mm_or_pd(_mm_andnot_pd(signBit, rounded), sign);
    const __m128d small = _mm_cmplt_pd(magnitude, twoPow52);
    return _mm_or_pd(_mm_and_pd(small, rounded), _mm_andnot_pd(small, value));
}
#if defined(__AVX2__)
inline __m256d floorPacked(__m256d value) {
    const __m256d signBit = _mm256_set1_pd(-0.0);
    const __m256d twoPow52 = _mm256_set1_pd(4503599627370496.0);
    const __m256d sign = _mm256_and_pd(value, signBit);
    const __m256d magnitude = _mm256_andnot_pd(signBit, value);
    const __m256d shift = _mm256_or_pd(twoPow52, sign);
    __m256d rounded = _mm256_sub_pd(_mm256_add_pd(value, shift), shift);
    rounded = _mm256_sub_pd(rounded, _mm256_and_pd(_mm256_cmp_pd(rounded, value, _CMP_GT_OS), _mm256_set1_pd(1.0)));
    rounded = _mm256_or_pd(_mm256_andnot_pd(signBit, rounded), sign);
    const __m256d small = _mm256_cmp_pd(magnitude, twoPow52, _CMP_LT_OS);
    return _mm256_or_pd(_mm256_and_pd(small, rounded), _mm256_andnot_pd(small, value));
}
#endif

}  // namespace DYNARA_CHAIN_BUILD
}  // namespace DynaraChain
