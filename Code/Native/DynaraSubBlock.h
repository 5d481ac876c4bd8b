// The chain over a run of samples, as passes over sub-blocks of at most t samples.
//
// Why the passes give the chain's exact words. Sample j of a sub-block starts at ring position
// s - j (mod N), so a word at offset o from s sits at offset o + j when sample j runs: every word
// ages by one offset per sample. Within a sample the chain writes the pyramid levels at offsets
// 2^k - 1 (below t/2), the quantised gain at t - 1, the guarded input at 2t (and the right input at
// 3t), and reads the delayed audio at 3t (4t). Over at most t samples a word's offset only grows
// and never wraps around, so
//  - the delayed audio read by every sample of the sub-block was written before the sub-block; it
//    is gathered first, before the pyramid reuses those words;
//  - the pyramid reads only pyramid words of the sub-block or words from before it, and its level
//    passes, run in order of level, leave every word with its last write;
//  - the gain filter then reads quantised gains (written in sample order, in the same pass) and
//    words from before the sub-block, and the guarded inputs are stored after the filter has read
//    the tap that shares their word, as in the chain;
//  - a word written by a later pass is one the chain writes later than the earlier passes do.
//
// The recursive passes keep their values in the low lanes of SSE registers and choose between two
// values with masks, as the chain's comparisons follow the signal and branches would mispredict.
// The other passes handle two or four samples per instruction where every lane performs the very
// operation the chain performs on one sample.
#pragma once

#include "DynaraChain.h"
#include "DynaraProcessLayout.h"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace DynaraChain {

enum class Layout { mono, stereoOneChannel, stereoTwoChannels };

inline constexpr std::int32_t maxSubBlock = 256;

// Per-sample values handed from one pass to the next; a few words of room after the arrays let
// the paired passes run over an odd count.
inline constexpr std::int32_t paddedSubBlock = maxSubBlock + 4;

// Rounds a count up to whole groups of four; the packed passes run over the padding too, on
// copies of the last sample's values, and nothing reads what they leave there.
inline std::int32_t paddedCount(std::int32_t count) { return (count + 3) & ~3; }

struct Scratch {
    float guarded[maxSubBlock];       // x' of channel 0
    float guardedRight[maxSubBlock];  // x' of channel 1
    float level[maxSubBlock];         // a
    float delayed[paddedSubBlock];    // channel 0's input of t samples ago
    float delayedRight[paddedSubBlock];  // channel 1's input of t samples ago
    float envelope[paddedSubBlock];   // envelope follower
    float lawGain[paddedSubBlock];    // g1, the leveler gain law's target
    float levelerGain[paddedSubBlock];  // gs
    float levelled[paddedSubBlock];   // L = a * gs
    float gateHold[paddedSubBlock];   // peak-held level
    float gate[paddedSubBlock];       // gate factor
    float candidateInOrder[paddedSubBlock];  // T, first sample first
    float heldGain[paddedSubBlock];   // release-limited gain v
    float quantised[paddedSubBlock];  // q
    float filteredGain[paddedSubBlock];  // w
    // Gain candidate T, then its windowed minimum, last sample first (the order of the ring), with
    // room behind for the pyramid values of the samples before the sub-block.
    float candidate[maxSubBlock + maxSubBlock / 2];
    float window[2 * maxSubBlock];    // the ring words that the pyramid reads and writes, unwrapped
    std::uint32_t seeds[2 * maxSubBlock + 4];  // r1 and r2 of each sample
    float dither0[maxSubBlock + 4];   // ditherValue0 of each sample
    float dither1[maxSubBlock + 4];   // ditherValue1 of each sample
    float appliedGain[paddedSubBlock];   // H
    float output[paddedSubBlock];     // channel 0's output sample
    float outputRight[paddedSubBlock];   // channel 1's output sample
};

// Repeats the last value of a per-sample array over the padding of its count.
inline void padFromLast(float* values, std::int32_t count) {
    for (std::int32_t j = count; j < paddedCount(count); ++j) values[j] = values[count - 1];
}

// A ring index one word further back (the position of the next sample), wrapped without a branch.
inline std::int32_t previousIndex(std::int32_t index, std::int32_t ringLength) {
    const std::int32_t back = index - 1;
    return back + (ringLength & -static_cast<std::int32_t>(back < 0));
}

inline std::int32_t nextIndex(std::int32_t index, std::int32_t ringLength) {
    const std::int32_t ahead = index + 1;
    return ahead - (ringLength & -static_cast<std::int32_t>(ahead >= ringLength));
}

// Splits the samples j0 .. count - 1 into runs over which none of the ring positions in `at`
// (each one word further back per sample) wraps, calls body(j, run) for each run and leaves the
// positions where the next sample would find them. A position wraps at most once in a sub-block.
template <std::size_t K, typename Body>
inline void forEachRun(std::int32_t count, std::int32_t (&at)[K], std::int32_t ringLength, Body body) {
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

// Low-lane helpers: the upper lanes carry whatever they carry and are never used.
inline __m128 choose(__m128 mask, __m128 ifSet, __m128 otherwise) {
    return _mm_or_ps(_mm_and_ps(mask, ifSet), _mm_andnot_ps(mask, otherwise));
}
inline __m128d widened(__m128 value) { return _mm_cvtss_sd(_mm_setzero_pd(), value); }
inline __m128 toFloat(__m128d value) { return _mm_cvtsd_ss(_mm_setzero_ps(), value); }

// floorOf on the low lane.
inline __m128d floorLow(__m128d value) {
    const __m128d signBit = _mm_set1_pd(-0.0);
    const __m128d twoPow52 = _mm_set1_pd(4503599627370496.0);
    const __m128d sign = _mm_and_pd(value, signBit);
    const __m128d magnitude = _mm_andnot_pd(signBit, value);
    const __m128d shift = _mm_or_pd(twoPow52, sign);
    __m128d rounded = _mm_sub_sd(_mm_add_sd(value, shift), shift);
    rounded = _mm_sub_sd(rounded, _mm_and_pd(_mm_cmpgt_sd(rounded, value), _mm_set1_pd(1.0)));
    rounded = _mm_or_pd(_mm_andnot_pd(signBit, rounded), sign);
    const __m128d small = _mm_cmplt_sd(magnitude, twoPow52);
    return _mm_or_pd(_mm_and_pd(small, rounded), _mm_andnot_pd(small, value));
}

// floorOf in both lanes.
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

// Pass 1: the guarded inputs, the level and the delayed samples, before anything is overwritten.
template <bool Guard, Layout L>
inline void gatherInputs(const Constants& c, std::int32_t start, std::int32_t count, const float*& inLeft,
                         std::int32_t strideLeft, const float*& inRight, std::int32_t strideRight, Scratch& x) {
    const std::int32_t N = c.ringLength;
    const float* const ring = c.ring;
    for (std::int32_t j = 0; j < count; ++j) {
        const float left = guardedInput<Guard>(*inLeft);
        inLeft += strideLeft;
        x.guarded[j] = left;
        if constexpr (L == Layout::stereoTwoChannels) {
            const float right = guardedInput<Guard>(*inRight);
            inRight += strideRight;
            x.guardedRight[j] = right;
            x.level[j] = maxOf(absOf(left), absOf(right));
        } else {
            x.level[j] = absOf(left);
        }
    }
    std::int32_t delayedAt[1] = {wrap(start + 3 * c.lookAhead, N)};
    forEachRun(count, delayedAt, N, [&](std::int32_t j, std::int32_t run) {
        const float* from = ring + delayedAt[0];
        for (std::int32_t i = 0; i < run; ++i) x.delayed[j + i] = from[-i];
    });
    if constexpr (L == Layout::stereoTwoChannels) {
        std::int32_t delayedRightAt[1] = {wrap(start + 4 * c.lookAhead, N)};
        forEachRun(count, delayedRightAt, N, [&](std::int32_t j, std::int32_t run) {
            const float* from = ring + delayedRightAt[0];
            for (std::int32_t i = 0; i < run; ++i) x.delayedRight[j + i] = from[-i];
        });
    }
    padFromLast(x.delayed, count);
    if constexpr (L == Layout::stereoTwoChannels) padFromLast(x.delayedRight, count);
}

// Pass 2: the envelope follower, and the dither generator's integers beside it.
inline void envelopeAndDitherIntegers(const Constants& c, State& s, std::int32_t count, Scratch& x) {
    const __m128 envAttack = _mm_set1_ps(c.envAttack);
    const __m128 envRelease = _mm_set1_ps(c.envRelease);
    __m128 envelope = _mm_set_ss(s.envelope);
    std::uint32_t seed = s.ditherSeed;
    for (std::int32_t j = 0; j < count; ++j) {
        const __m128 a = _mm_load_ss(x.level + j);
        envelope = _mm_add_ss(
            _mm_mul_ss(_mm_sub_ss(envelope, a), choose(_mm_cmplt_ss(envelope, a), envAttack, envRelease)), a);
        _mm_store_ss(x.envelope + j, envelope);
        const std::uint32_t r1 = seed * ditherMultiplier + 1u;
        const std::uint32_t r2 = r1 * ditherMultiplier + 1u;
        seed = r2;
        x.seeds[2 * j] = r1;
        x.seeds[2 * j + 1] = r2;
    }
    s.envelope = _mm_cvtss_f32(envelope);
    s.ditherSeed = seed;
    padFromLast(x.envelope, count);
    // The paired dither pass reads one sample beyond an odd count.
    x.seeds[2 * count] = 0u;
    x.seeds[2 * count + 1] = 0u;
}

// Pass 3: the leveler gain law, g1 = to float(k / (widened(envelope) * (1 - k) + k)), two samples
// per division; 0 for a muted leveler.
inline void levelerGainLaw(const Constants& c, std::int32_t count, Scratch& x) {
    const __m128d leveler = _mm_set1_pd(c.leveler);
    const __m128d levelerComplement = _mm_set1_pd(c.levelerComplement);
    const __m128 keep = _mm_set1_ps(c.levelerKeep);
    const std::int32_t padded = paddedCount(count);
    for (std::int32_t j = 0; j < padded; j += 4) {
        const __m128 envelope = _mm_loadu_ps(x.envelope + j);
        const __m128d low = _mm_div_pd(leveler, _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(envelope), levelerComplement), leveler));
        const __m128d high = _mm_div_pd(
            leveler, _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(envelope, envelope)), levelerComplement), leveler));
        _mm_storeu_ps(x.lawGain + j, _mm_and_ps(_mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)), keep));
    }
}

// Pass 4: the leveler gain smoother, the levelled level and the gate's peak hold.
inline void levelerAndGateHold(const Constants& c, State& s, std::int32_t count, Scratch& x) {
    const __m128 gainRelease = _mm_set1_ps(c.levelerGainRelease);
    const __m128 gainAttack = _mm_set1_ps(c.levelerGainAttack);
    const __m128 gateRelease = _mm_set1_ps(c.gateRelease);
    __m128 levelerGain = _mm_set_ss(s.levelerGain);
    __m128 gateHold = _mm_set_ss(s.gateHold);
    for (std::int32_t j = 0; j < count; ++j) {
        const __m128 target = _mm_load_ss(x.lawGain + j);
        levelerGain = _mm_add_ss(
            _mm_mul_ss(_mm_sub_ss(levelerGain, target), choose(_mm_cmplt_ss(levelerGain, target), gainRelease, gainAttack)),
            target);
        _mm_store_ss(x.levelerGain + j, levelerGain);
        const __m128 level = _mm_mul_ss(_mm_load_ss(x.level + j), levelerGain);
        _mm_store_ss(x.levelled + j, level);
        const __m128 decayed = _mm_add_ss(_mm_mul_ss(_mm_sub_ss(gateHold, level), gateRelease), level);
        gateHold = choose(_mm_cmplt_ss(gateHold, level), level, decayed);
        _mm_store_ss(x.gateHold + j, gateHold);
    }
    s.levelerGain = _mm_cvtss_f32(levelerGain);
    s.gateHold = _mm_cvtss_f32(gateHold);
    padFromLast(x.levelerGain, count);
    padFromLast(x.levelled, count);
    padFromLast(x.gateHold, count);
}

// Pass 5: the gate factor and the gain candidate, four samples at a time.
template <bool Guard>
inline void gateAndCandidates(const Constants& c, std::int32_t count, Scratch& x) {
    const __m128 gateOff = _mm_cmpgt_ps(_mm_set1_ps(c.gateOffMask), _mm_setzero_ps());
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 guard = _mm_set1_ps(guardOffset);
    const __m128d gateScale = _mm_set1_pd(c.gateScale);
    const __m128d kneeA = _mm_set1_pd(c.kneeA);
    const __m128d kneeAComplement = _mm_set1_pd(c.kneeAComplement);
    const __m128d kneeB = _mm_set1_pd(c.kneeB);
    const __m128d kneeBComplement = _mm_set1_pd(c.kneeBComplement);
    const __m128d termAWeight = _mm_set1_pd(c.termAWeight);
    const __m128d termBWeight = _mm_set1_pd(c.termBWeight);
    const std::int32_t padded = paddedCount(count);
    for (std::int32_t j = 0; j < padded; j += 4) {
        const __m128 hold = _mm_loadu_ps(x.gateHold + j);
        const __m128d holdLow = _mm_mul_pd(_mm_cvtps_pd(hold), gateScale);
        const __m128d holdHigh = _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(hold, hold)), gateScale);
        __m128 gate = _mm_min_ps(one, _mm_movelh_ps(_mm_cvtpd_ps(holdLow), _mm_cvtpd_ps(holdHigh)));
        gate = choose(gateOff, one, gate);
        if (Guard) gate = _mm_add_ps(gate, guard);
        _mm_storeu_ps(x.gate + j, gate);

        const __m128 level = _mm_loadu_ps(x.levelled + j);
        const auto candidates = [&](__m128d levelWide) {
            const __m128d termA = _mm_div_pd(termAWeight, _mm_add_pd(_mm_mul_pd(kneeAComplement, levelWide), kneeA));
            const __m128d termB = _mm_div_pd(termBWeight, _mm_add_pd(_mm_mul_pd(levelWide, kneeBComplement), kneeB));
            return _mm_cvtpd_ps(_mm_add_pd(termA, termB));
        };
        const __m128 low = candidates(_mm_cvtps_pd(level));
        const __m128 high = candidates(_mm_cvtps_pd(_mm_movehl_ps(level, level)));
        _mm_storeu_ps(x.candidateInOrder + j, _mm_movelh_ps(low, high));
    }
}

// Pass 5b: the dither values of two samples at a time from their generator integers.
inline void ditherValues(std::int32_t count, Scratch& x) {
    const __m128d scale = _mm_set1_pd(ditherScale);
#pragma GCC unroll 2
    for (std::int32_t j = 0; j < count; j += 2) {
        const __m128 integers =
            _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x.seeds + 2 * j)));
        const __m128 first = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(integers), scale));
        const __m128 second = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(integers, integers)), scale));
        const __m128 u = _mm_movelh_ps(first, second);  // u1, u2 of sample j, then of sample j + 1
        const __m128 u1 = _mm_shuffle_ps(u, u, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 u2 = _mm_shuffle_ps(u, u, _MM_SHUFFLE(3, 1, 3, 1));
        _mm_storel_pi(reinterpret_cast<__m64*>(x.dither0 + j), _mm_add_ps(u1, u2));
        _mm_storel_pi(reinterpret_cast<__m64*>(x.dither1 + j), _mm_sub_ps(u2, u1));
    }
}

// Pass 5c: the sliding minimum, one pyramid level at a time. At step 2^k every sample stores its
// running minimum at offset 2^k - 1 and takes the minimum with the value stored there 2^k samples
// earlier: in this sub-block's running minima, or in the ring for the first 2^k samples. The
// running minima are kept last sample first, so that sample i of that order starts at ring word
// lastStart + i; the ring words the pyramid touches are copied into a straight window first, and
// the values of the samples before the sub-block are placed behind the running minima, so that
// every level is one pass of packed minimums.
inline void slidingMinimumInWindow(const Constants& c, std::int32_t start, std::int32_t count, Scratch& x) {
    const std::int32_t N = c.ringLength;
    const std::int32_t t = c.lookAhead;
    float* const ring = c.ring;
    float* const running = x.candidate;
    float* const window = x.window;
    std::int32_t lastStart = start - (count - 1);
    if (lastStart < 0) lastStart += N;
    const auto copyRing = [&](std::int32_t length, bool toWindow) {
        const std::int32_t first = N - lastStart < length ? N - lastStart : length;
        float* const ringPart[2] = {ring + lastStart, ring};
        float* const windowPart[2] = {window, window + first};
        const std::int32_t lengths[2] = {first, length - first};
        for (int part = 0; part < 2; ++part) {
            const float* from = toWindow ? ringPart[part] : windowPart[part];
            float* to = toWindow ? windowPart[part] : ringPart[part];
            std::int32_t i = 0;
            for (; i + 4 <= lengths[part]; i += 4) _mm_storeu_ps(to + i, _mm_loadu_ps(from + i));
            for (; i < lengths[part]; ++i) to[i] = from[i];
        }
    };
    copyRing(count + t - 1, true);
    for (std::int32_t step = 1; step < t; step *= 2) {
        for (std::int32_t k = 0; k < step; ++k) running[count + k] = window[count - 1 + step + k];
        std::int32_t i = 0;
        for (; i + 4 <= count; i += 4) {
            const __m128 current = _mm_loadu_ps(running + i);
            const __m128 earlier = _mm_loadu_ps(running + i + step);
            _mm_storeu_ps(window + i + step - 1, current);
            _mm_storeu_ps(running + i, _mm_min_ps(current, earlier));
        }
        for (; i < count; ++i) {
            const float current = running[i];
            window[i + step - 1] = current;
            running[i] = minOf(current, running[i + step]);
        }
    }
    copyRing(count + t / 2 - 1, false);
}

// The same on the ring itself, for look-aheads beyond the window's size.
inline void slidingMinimumInRing(const Constants& c, std::int32_t start, std::int32_t count, Scratch& x) {
    const std::int32_t N = c.ringLength;
    float* const ring = c.ring;
    float* const running = x.candidate;
    for (std::int32_t step = 1; step < c.lookAhead; step *= 2) {
        std::int32_t lastStart = start - (count - 1);
        if (lastStart < 0) lastStart += N;
        std::int32_t writeAt = wrap(lastStart + step - 1, N);
        std::int32_t readAt = wrap(lastStart + 2 * step - 1, N);
        for (std::int32_t i = 0; i < count; ++i) {
            const float current = running[i];
            const float earlier = i + step < count ? running[i + step] : ring[readAt];
            ring[writeAt] = current;
            running[i] = minOf(current, earlier);
            writeAt = nextIndex(writeAt, N);
            readAt = nextIndex(readAt, N);
        }
    }
}

inline void slidingMinimum(const Constants& c, std::int32_t start, std::int32_t count, Scratch& x) {
    // The candidates, last sample first.
    std::int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128 inOrder = _mm_loadu_ps(x.candidateInOrder + (count - 4 - i));
        _mm_storeu_ps(x.candidate + i, _mm_shuffle_ps(inOrder, inOrder, _MM_SHUFFLE(0, 1, 2, 3)));
    }
    for (; i < count; ++i) x.candidate[i] = x.candidateInOrder[count - 1 - i];
    if (c.lookAhead <= 1) return;
    if (c.lookAhead <= maxSubBlock) {
        slidingMinimumInWindow(c, start, count, x);
    } else {
        slidingMinimumInRing(c, start, count, x);
    }
}

// A release-table entry for an index value already limited to the index scale from above. The
// index saturates at the top entry for most of the signal, so that test is a branch: predicted, it
// lets the next release factor follow without waiting for the index.
inline float tableEntry(const float* table, float top, __m128 limited) {
    std::int32_t index = _mm_cvttss_si32(limited);
    if (__builtin_expect(index >= highestTableIndex, 1)) return top;
    index &= ~(index >> 31);  // below 0: entry 0
    return table[index];
}

// Pass 6: smoothed minimum, release-limited gain and the next release factor.
inline void heldGainRecursion(const Constants& c, State& s, std::int32_t count, Scratch& x) {
    const float* const table1 = c.releaseTables;
    const float* const table2 = c.releaseTables + DynaraExternal::releaseTableEntries;
    const float top1 = table1[highestTableIndex];
    const float top2 = table2[highestTableIndex];
    const __m128 minSmoothDown = _mm_set1_ps(c.minSmoothDown);
    const __m128 minSmoothUp = _mm_set1_ps(c.minSmoothUp);
    const __m128 indexScale = _mm_set1_ps(c.indexScale);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128d two = _mm_set1_pd(2.0);
    const __m128d indexScaleWide = _mm_set1_pd(c.indexScaleWide);

    __m128 smoothedMin = _mm_set_ss(s.smoothedMin);
    __m128 heldGain = _mm_set_ss(s.heldGain);
    __m128 releaseFactor = _mm_set_ss(s.releaseFactor);
    for (std::int32_t j = 0; j < count; ++j) {
        const __m128 windowMin = _mm_load_ss(x.candidate + (count - 1 - j));
        const __m128 factor = choose(_mm_cmplt_ss(windowMin, smoothedMin), minSmoothDown, minSmoothUp);
        smoothedMin = _mm_add_ss(_mm_mul_ss(_mm_sub_ss(smoothedMin, windowMin), factor), windowMin);
        const __m128 limited = _mm_min_ss(windowMin, smoothedMin);
        const __m128 released = _mm_add_ss(limited, _mm_mul_ss(releaseFactor, _mm_sub_ss(heldGain, limited)));
        const __m128 gain = choose(_mm_cmplt_ss(limited, heldGain), limited, released);
        heldGain = gain;
        _mm_store_ss(x.heldGain + j, gain);

        const __m128d spread = _mm_sub_sd(_mm_mul_sd(two, widened(smoothedMin)), widened(gain));
        const __m128 index1 = _mm_add_ss(toFloat(_mm_mul_sd(spread, indexScaleWide)), half);
        const __m128 index2 = _mm_add_ss(_mm_mul_ss(indexScale, gain), half);
        releaseFactor = _mm_mul_ss(_mm_set_ss(tableEntry(table1, top1, _mm_min_ss(index1, indexScale))),
                                   _mm_set_ss(tableEntry(table2, top2, _mm_min_ss(index2, indexScale))));
    }
    s.smoothedMin = _mm_cvtss_f32(smoothedMin);
    s.heldGain = _mm_cvtss_f32(heldGain);
    s.releaseFactor = _mm_cvtss_f32(releaseFactor);
    padFromLast(x.heldGain, count);
}

// Pass 7: the quantised gains, q = to float(floor(widened(v * gate) * qK)), four at a time.
inline void quantisedGains(const Constants& c, std::int32_t count, Scratch& x) {
    const __m128d gainQuantScale = _mm_set1_pd(c.gainQuantScale);
    const std::int32_t padded = paddedCount(count);
    for (std::int32_t j = 0; j < padded; j += 4) {
        const __m128 gated = _mm_mul_ps(_mm_loadu_ps(x.heldGain + j), _mm_loadu_ps(x.gate + j));
        const __m128d low = floorPacked(_mm_mul_pd(_mm_cvtps_pd(gated), gainQuantScale));
        const __m128d high = floorPacked(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(gated, gated)), gainQuantScale));
        _mm_storeu_ps(x.quantised + j, _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)));
    }
}

// Pass 8: the quantised gains into the gain line, the gain filter and the gain meter.
inline void gainFilter(const Constants& c, State& s, std::int32_t start, std::int32_t count, Scratch& x) {
    const std::int32_t N = c.ringLength;
    float* const ring = c.ring;
    const __m128d inverse31 = _mm_set1_pd(inverse2Pow31);
    std::int32_t at[4];
    at[0] = wrap(start + c.lookAhead - 1, N);     // the newest quantised gain
    at[1] = wrap(at[0] + c.boxcarLength1, N);     // taps p1, p2, p3
    at[2] = wrap(at[1] + c.boxcarStep2, N);
    at[3] = wrap(at[2] + c.boxcarLength1, N);
    __m128d boxcarOut1 = _mm_set_sd(s.boxcarOut1);
    __m128d boxcarOut2 = _mm_set_sd(s.boxcarOut2);
    __m128 minGain = _mm_set_ss(s.minGain);
    forEachRun(count, at, N, [&](std::int32_t first, std::int32_t run) {
        float* quantisedAt = ring + at[0];
        const float* tap1 = ring + at[1];
        const float* tap2 = ring + at[2];
        const float* tap3 = ring + at[3];
        for (std::int32_t j = first; j < first + run; ++j) {
            const __m128 quantised = _mm_load_ss(x.quantised + j);
            _mm_store_ss(quantisedAt--, quantised);
            __m128d filtered = _mm_sub_sd(widened(quantised), widened(_mm_load_ss(tap1--)));
            filtered = _mm_sub_sd(filtered, widened(_mm_load_ss(tap2--)));
            filtered = _mm_sub_sd(filtered, boxcarOut2);
            filtered = _mm_add_sd(filtered, widened(_mm_load_ss(tap3--)));
            filtered = _mm_add_sd(filtered, boxcarOut1);
            filtered = _mm_add_sd(filtered, boxcarOut1);
            boxcarOut2 = boxcarOut1;
            boxcarOut1 = filtered;
            const __m128 filteredGain = toFloat(_mm_mul_sd(filtered, inverse31));
            _mm_store_ss(x.filteredGain + j, filteredGain);
            minGain = _mm_min_ss(filteredGain, minGain);
        }
    });
    s.boxcarOut1 = _mm_cvtsd_f64(boxcarOut1);
    s.boxcarOut2 = _mm_cvtsd_f64(boxcarOut2);
    s.minGain = _mm_cvtss_f32(minGain);
    padFromLast(x.filteredGain, count);
}

// Pass 9: the gain applied to the delayed samples, H = (gs * G) * w, four at a time.
inline void appliedGains(const Constants& c, std::int32_t count, Scratch& x) {
    const __m128 outputGain = _mm_set1_ps(c.outputGain);
    const std::int32_t padded = paddedCount(count);
    for (std::int32_t j = 0; j < padded; j += 4) {
        _mm_storeu_ps(x.appliedGain + j, _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(x.levelerGain + j), outputGain),
                                                     _mm_loadu_ps(x.filteredGain + j)));
    }
}

// The output samples of one channel, four at a time: products in float, the rest in double.
inline void outputSamples(const Constants& c, std::int32_t count, const float* delayed, const float* applied,
                          const float* dither, float* output) {
    const __m128 dryMix = _mm_set1_ps(c.dryMix);
    const __m128 ditherAmplitude = _mm_set1_ps(c.ditherAmplitude);
    const __m128d wetShare = _mm_set1_pd(c.wetShare);
    const std::int32_t padded = paddedCount(count);
    for (std::int32_t j = 0; j < padded; j += 4) {
        const __m128 d = _mm_loadu_ps(delayed + j);
        const __m128 dry = _mm_mul_ps(dryMix, d);
        const __m128 ditherPart = _mm_mul_ps(_mm_loadu_ps(dither + j), ditherAmplitude);
        const __m128 wet = _mm_mul_ps(d, _mm_loadu_ps(applied + j));
        const __m128d low = _mm_add_pd(
            _mm_cvtps_pd(dry), _mm_mul_pd(_mm_add_pd(_mm_cvtps_pd(ditherPart), _mm_cvtps_pd(wet)), wetShare));
        const __m128d high = _mm_add_pd(
            _mm_cvtps_pd(_mm_movehl_ps(dry, dry)),
            _mm_mul_pd(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(ditherPart, ditherPart)),
                                  _mm_cvtps_pd(_mm_movehl_ps(wet, wet))),
                       wetShare));
        _mm_storeu_ps(output + j, _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)));
    }
}

// Pass 10: the outputs with their meters, and the guarded inputs into their delay lines.
template <Layout L>
inline void outputsAndDelayLines(const Constants& c, State& s, std::int32_t start, std::int32_t count, Scratch& x,
                                 float*& outLeft, std::int32_t strideLeft, float*& outRight, std::int32_t strideRight) {
    const std::int32_t N = c.ringLength;
    float* const ring = c.ring;
    outputSamples(c, count, x.delayed, x.appliedGain, x.dither0, x.output);
    if constexpr (L == Layout::stereoTwoChannels) {
        outputSamples(c, count, x.delayedRight, x.appliedGain, x.dither1, x.outputRight);
    }
    std::int32_t inputAt[1] = {wrap(start + 2 * c.lookAhead, N)};
    forEachRun(count, inputAt, N, [&](std::int32_t j, std::int32_t run) {
        float* to = ring + inputAt[0];
        for (std::int32_t i = 0; i < run; ++i) to[-i] = x.guarded[j + i];
    });
    if constexpr (L == Layout::stereoTwoChannels) {
        std::int32_t rightAt[1] = {wrap(start + 3 * c.lookAhead, N)};
        forEachRun(count, rightAt, N, [&](std::int32_t j, std::int32_t run) {
            float* to = ring + rightAt[0];
            for (std::int32_t i = 0; i < run; ++i) to[-i] = x.guardedRight[j + i];
        });
    }
    __m128 peak0 = _mm_set_ss(s.peak0);
    __m128 peak1 = _mm_set_ss(s.peak1);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    for (std::int32_t j = 0; j < count; ++j) {
        const __m128 left = _mm_load_ss(x.output + j);
        peak0 = _mm_max_ss(peak0, _mm_and_ps(left, magnitude));
        _mm_store_ss(outLeft, left);
        outLeft += strideLeft;
        if constexpr (L == Layout::stereoTwoChannels) {
            const __m128 right = _mm_load_ss(x.outputRight + j);
            peak1 = _mm_max_ss(peak1, _mm_and_ps(right, magnitude));
            _mm_store_ss(outRight, right);
            outRight += strideRight;
        }
    }
    s.peak0 = _mm_cvtss_f32(peak0);
    s.peak1 = _mm_cvtss_f32(peak1);
    s.ditherValue0 = x.dither0[count - 1];
    s.ditherValue1 = x.dither1[count - 1];
}

// The chain over sampleCount samples (at least 1) of the channels in the layout.
template <bool Guard, Layout L>
inline void processSamples(const Constants& c, State& s, const ProcessChannelDesc* inputs,
                           const ProcessChannelDesc* outputs, std::int32_t sampleCount) {
    constexpr bool twoChannels = L == Layout::stereoTwoChannels;
    const float* inLeft = inputs[0].samples;
    const float* inRight = twoChannels ? inputs[1].samples : nullptr;
    float* outLeft = outputs[0].samples;
    float* outRight = twoChannels ? outputs[1].samples : nullptr;
    const std::int32_t strideInLeft = inputs[0].stride;
    const std::int32_t strideInRight = twoChannels ? inputs[1].stride : 0;
    const std::int32_t strideOutLeft = outputs[0].stride;
    const std::int32_t strideOutRight = twoChannels ? outputs[1].stride : 0;
    const std::int32_t N = c.ringLength;
    std::int32_t subBlock = c.lookAhead < maxSubBlock ? c.lookAhead : maxSubBlock;
    if (subBlock < 1) subBlock = 1;

    Scratch x;
    std::int32_t start = s.ringPos;
    for (std::int32_t done = 0; done < sampleCount;) {
        const std::int32_t count = sampleCount - done < subBlock ? sampleCount - done : subBlock;
        gatherInputs<Guard, L>(c, start, count, inLeft, strideInLeft, inRight, strideInRight, x);
        envelopeAndDitherIntegers(c, s, count, x);
        levelerGainLaw(c, count, x);
        levelerAndGateHold(c, s, count, x);
        gateAndCandidates<Guard>(c, count, x);
        ditherValues(count, x);
        slidingMinimum(c, start, count, x);
        heldGainRecursion(c, s, count, x);
        quantisedGains(c, count, x);
        gainFilter(c, s, start, count, x);
        appliedGains(c, count, x);
        outputsAndDelayLines<L>(c, s, start, count, x, outLeft, strideOutLeft, outRight, strideOutRight);
        start -= count;
        if (start < 0) start += N;
        done += count;
    }
    s.ringPos = start;
}

}  // namespace DynaraChain
