// The parts of the chain that no recursion runs through, over the whole sub-block: two or four
// samples per instruction, where every lane performs the very operation the chain performs on one
// sample (the same IEEE operation in the same precision, in the same order). Also the gathering of
// inputs and delayed samples and the sliding minimum's pyramid.
#pragma once

#include "DynaraChain.h"
#include "DynaraScratch.h"

#include <cstdint>
#include <emmintrin.h>

namespace DynaraChain {
inline namespace DYNARA_CHAIN_BUILD {

enum class Layout { mono, stereoOneChannel, stereoTwoChannels };

// The guarded inputs and the level of every sample. Step 1.
template <bool Guard, Layout L>
inline void gatherInputs(std::int32_t count, const float*& inLeft, std::int32_t strideLeft, const float*& inRight,
                         std::int32_t strideRight, Scratch& x) {
    constexpr bool twoChannels = L == Layout::stereoTwoChannels;
    std::int32_t j = 0;
    if (strideLeft == 1 && (!twoChannels || strideRight == 1)) {
        // Plain arrays: four samples at a time, with the same bit test and the same addition.
        const __m128i exponent = _mm_set1_epi32(0x7f800000);
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        const __m128 guard = _mm_set1_ps(guardOffset);
        const auto guarded = [&](const float* from) {
            const __m128 sample = _mm_loadu_ps(from);
            const __m128i nonFinite = _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(sample), exponent), exponent);
            const __m128 silenced = _mm_andnot_ps(_mm_castsi128_ps(nonFinite), sample);
            return Guard ? _mm_add_ps(silenced, guard) : silenced;
        };
#if defined(__AVX2__)
        const __m256i exponent8 = _mm256_set1_epi32(0x7f800000);
        const __m256 magnitude8 = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
        const __m256 guard8 = _mm256_set1_ps(guardOffset);
        const auto guarded8 = [&](const float* from) {
            const __m256 sample = _mm256_loadu_ps(from);
            const __m256i nonFinite =
                _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_castps_si256(sample), exponent8), exponent8);
            const __m256 silenced = _mm256_andnot_ps(_mm256_castsi256_ps(nonFinite), sample);
            return Guard ? _mm256_add_ps(silenced, guard8) : silenced;
        };
        for (; j + 8 <= count; j += 8) {
            const __m256 left = guarded8(inLeft + j);
            _mm256_storeu_ps(x.guarded + j, left);
            if constexpr (twoChannels) {
                const __m256 right = guarded8(inRight + j);
                _mm256_storeu_ps(x.guardedRight + j, right);
                _mm256_storeu_ps(x.level + j,
                                 _mm256_max_ps(_mm256_and_ps(left, magnitude8), _mm256_and_ps(right, magnitude8)));
            } else {
                _mm256_storeu_ps(x.level + j, _mm256_and_ps(left, magnitude8));
            }
        }
#endif
        for (; j + 4 <= count; j += 4) {
            const __m128 left = guarded(inLeft + j);
            _mm_storeu_ps(x.guarded + j, left);
            if constexpr (twoChannels) {
                const __m128 right = guarded(inRight + j);
                _mm_storeu_ps(x.guardedRight + j, right);
                _mm_storeu_ps(x.level + j, _mm_max_ps(_mm_and_ps(left, magnitude), _mm_and_ps(right, magnitude)));
            } else {
                _mm_storeu_ps(x.level + j, _mm_and_ps(left, magnitude));
            }
        }
        inLeft += j;
        if constexpr (twoChannels) inRight += j;
    }
    for (; j < count; ++j) {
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
}

// The delayed samples, read from the audio lines before the pyramid reuses their words. Step 18.
template <Layout L>
inline void gatherDelayed(const Constants& c, std::int32_t start, std::int32_t count, Scratch& x) {
    const std::int32_t N = c.ringLength;
    const float* const ring = c.ring;
    std::int32_t delayedAt[1] = {wrapOnce(start + 3 * c.lookAhead, N)};
    forEachRun(count, delayedAt, N,
               [&](std::int32_t j, std::int32_t run) { copyFromRingOrder(x.delayed + j, ring + delayedAt[0], run); });
    padFromLast(x.delayed, count);
    if constexpr (L == Layout::stereoTwoChannels) {
        std::int32_t delayedRightAt[1] = {wrapOnce(start + 4 * c.lookAhead, N)};
        forEachRun(count, delayedRightAt, N, [&](std::int32_t j, std::int32_t run) {
            copyFromRingOrder(x.delayedRight + j, ring + delayedRightAt[0], run);
        });
        padFromLast(x.delayedRight, count);
    }
}

// The leveler gain law, g1 = to float(k / (widened(envelope) * (1 - k) + k)); 0 when muted.
// Step 3; its twin is the law inside envelopeThenLeveler.
inline void levelerGainLaw(const Constants& c, std::int32_t count, Scratch& x) {
    const __m128d leveler = _mm_set1_pd(c.leveler);
    const __m128d levelerComplement = _mm_set1_pd(c.levelerComplement);
    const __m128 keep = _mm_set1_ps(c.levelerKeep);
    const std::int32_t padded = paddedCount(count);
#if defined(__AVX2__)
    const __m256d leveler4 = _mm256_set1_pd(c.leveler);
    const __m256d levelerComplement4 = _mm256_set1_pd(c.levelerComplement);
    for (std::int32_t j = 0; j < padded; j += 4) {
        const __m256d envelope = _mm256_cvtps_pd(_mm_loadu_ps(x.envelope + j));
        const __m128 law = _mm256_cvtpd_ps(
            _mm256_div_pd(leveler4, _mm256_add_pd(_mm256_mul_pd(envelope, levelerComplement4), leveler4)));
        _mm_storeu_ps(x.lawGain + j, _mm_and_ps(law, keep));
    }
    return;
#endif
    for (std::int32_t j = 0; j < padded; j += 4) {
        const __m128 envelope = _mm_loadu_ps(x.envelope + j);
        const auto law = [&](__m128 pair) {
            return _mm_cvtpd_ps(
                _mm_div_pd(leveler, _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(pair), levelerComplement), leveler)));
        };
        _mm_storeu_ps(x.lawGain + j,
                      _mm_and_ps(_mm_movelh_ps(law(envelope), law(_mm_movehl_ps(envelope, envelope))), keep));
    }
}

// The gate factor, min(1, to float(widened(gateHold) * gateK)) (1 when off), plus the guard, and
// the gain candidate, to float(wA / (a1 * widened(L) + a0) + wB / (widened(L) * b1 + b0)).
// Steps 7-8.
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
#if defined(__AVX2__)
    const __m256d gateScale4 = _mm256_set1_pd(c.gateScale);
    const __m256d kneeA4 = _mm256_set1_pd(c.kneeA);
    const __m256d kneeAComplement4 = _mm256_set1_pd(c.kneeAComplement);
    const __m256d kneeB4 = _mm256_set1_pd(c.kneeB);
    const __m256d kneeBComplement4 = _mm256_set1_pd(c.kneeBComplement);
    const __m256d termAWeight4 = _mm256_set1_pd(c.termAWeight);
    const __m256d termBWeight4 = _mm256_set1_pd(c.termBWeight);
    for (std::int32_t j = 0; j < padded; j += 4) {
        const __m256d hold = _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(x.gateHold + j)), gateScale4);
        __m128 gate = _mm_min_ps(one, _mm256_cvtpd_ps(hold));
        gate = choose(gateOff, one, gate);
        if (Guard) gate = _mm_add_ps(gate, guard);
        _mm_storeu_ps(x.gate + j, gate);
        const __m256d level = _mm256_cvtps_pd(_mm_loadu_ps(x.levelled + j));
        const __m256d termA =
            _mm256_div_pd(termAWeight4, _mm256_add_pd(_mm256_mul_pd(kneeAComplement4, level), kneeA4));
        const __m256d termB =
            _mm256_div_pd(termBWeight4, _mm256_add_pd(_mm256_mul_pd(level, kneeBComplement4), kneeB4));
        _mm_storeu_ps(x.candidateInOrder + j, _mm256_cvtpd_ps(_mm256_add_pd(termA, termB)));
    }
    return;
#endif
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

// The dither values from the generator integers: u = to float(widened(float(int(r))) * 2^-32),
// ditherValue0 = u1 + u2, ditherValue1 = u2 - u1; four samples at a time. Step 16.
inline void ditherValues(std::int32_t count, Scratch& x) {
#if defined(__AVX2__)
    const __m256d scale = _mm256_set1_pd(ditherScale);
    const auto uniform = [&](const std::uint32_t* draws) {
        const __m128 integers = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(draws)));
        return _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(integers), scale));
    };
#else
    const __m128d scale = _mm_set1_pd(ditherScale);
    const auto uniform = [&](const std::uint32_t* draws) {
        const __m128 integers = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(draws)));
        const __m128 low = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(integers), scale));
        const __m128 high = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(integers, integers)), scale));
        return _mm_movelh_ps(low, high);
    };
#endif
    const std::int32_t padded = paddedCount(count);
    for (std::int32_t j = 0; j < padded; j += 4) {
        const __m128 u1 = uniform(x.firstDraw + j);
        const __m128 u2 = uniform(x.secondDraw + j);
        _mm_storeu_ps(x.dither0 + j, _mm_add_ps(u1, u2));
        _mm_storeu_ps(x.dither1 + j, _mm_sub_ps(u2, u1));
    }
}

// Copies between a straight array and the ring words from `at` on (at < N), wrapping once.
inline void copyFromRing(float* to, const float* ring, std::int32_t at, std::int32_t length, std::int32_t ringLength) {
    const std::int32_t first = ringLength - at < length ? ringLength - at : length;
    const float* const from[2] = {ring + at, ring};
    float* const into[2] = {to, to + first};
    const std::int32_t lengths[2] = {first, length - first};
    for (int part = 0; part < 2; ++part) {
        std::int32_t i = 0;
        for (; i + 4 <= lengths[part]; i += 4) _mm_storeu_ps(into[part] + i, _mm_loadu_ps(from[part] + i));
        for (; i < lengths[part]; ++i) into[part][i] = from[part][i];
    }
}
inline void copyToRing(float* ring, std::int32_t at, const float* from, std::int32_t length, std::int32_t ringLength) {
    const std::int32_t first = ringLength - at < length ? ringLength - at : length;
    float* const into[2] = {ring + at, ring};
    const float* const source[2] = {from, from + first};
    const std::int32_t lengths[2] = {first, length - first};
    for (int part = 0; part < 2; ++part) {
        std::int32_t i = 0;
        for (; i + 4 <= lengths[part]; i += 4) _mm_storeu_ps(into[part] + i, _mm_loadu_ps(source[part] + i));
        for (; i < lengths[part]; ++i) into[part][i] = source[part][i];
    }
}

// The sliding minimum, one pyramid level at a time. At step 2^k every sample stores its running
// minimum at offset 2^k - 1 and takes the minimum with the value stored there 2^k samples earlier:
// in this sub-block's running minima, or in the ring for the first 2^k samples. The running
// minima are kept last sample first, so that sample i of that order starts at ring word
// lastStart + i, and the values of the samples before the sub-block are placed behind them, so
// that every level is one pass of packed minimums.
//
// Of a level's stores the next level overwrites all but those of its first `step` samples (the
// words lastStart + step - 1 to lastStart + 2 * step - 2); only the last level keeps all of them.
// So each level stores just the words that keep its value, straight into the ring. No level reads
// a word that an earlier level stores: step reads the words from lastStart + count - 1 + step on,
// beyond every store before it. Step 9; its twin on the ring is slidingMinimumInRing.
inline void slidingMinimumInWindow(const Constants& c, std::int32_t start, std::int32_t count, Scratch& x) {
    const std::int32_t N = c.ringLength;
    const std::int32_t t = c.lookAhead;
    float* const ring = c.ring;
    float* const running = x.candidate;
    std::int32_t lastStart = start - (count - 1);
    if (lastStart < 0) lastStart += N;
    for (std::int32_t step = 1; step < t; step *= 2) {
        copyFromRing(running + count, ring, wrapOnce(lastStart + count - 1 + step, N), step, N);
        const bool lastLevel = 2 * step >= t;
        const std::int32_t kept = lastLevel || count < step ? count : step;
        copyToRing(ring, wrapOnce(lastStart + step - 1, N), running, kept, N);
        std::int32_t i = 0;
        // Below four, the earlier values come from the current group and the next one, as the
        // groups were stored.
        if (step == 1) {
            for (; i + 4 <= count; i += 4) {
                const __m128 current = _mm_loadu_ps(running + i);
                const __m128 shifted = _mm_move_ss(current, _mm_loadu_ps(running + i + 4));
                const __m128 earlier = _mm_shuffle_ps(shifted, shifted, _MM_SHUFFLE(0, 3, 2, 1));
                _mm_storeu_ps(running + i, _mm_min_ps(current, earlier));
            }
        } else if (step == 2) {
            for (; i + 4 <= count; i += 4) {
                const __m128 current = _mm_loadu_ps(running + i);
                const __m128 earlier = _mm_shuffle_ps(current, _mm_loadu_ps(running + i + 4), _MM_SHUFFLE(1, 0, 3, 2));
                _mm_storeu_ps(running + i, _mm_min_ps(current, earlier));
            }
        } else {
            // Every group reads the values ahead of what the groups before it stored.
#if defined(__AVX2__)
            for (; i + 8 <= count; i += 8) {
                _mm256_storeu_ps(running + i,
                                 _mm256_min_ps(_mm256_loadu_ps(running + i), _mm256_loadu_ps(running + i + step)));
            }
#endif
            for (; i + 4 <= count; i += 4) {
                _mm_storeu_ps(running + i, _mm_min_ps(_mm_loadu_ps(running + i), _mm_loadu_ps(running + i + step)));
            }
        }
        for (; i < count; ++i) running[i] = minOf(running[i], running[i + step]);
    }
}

// The same on the ring itself, for look-aheads beyond the window's size. Step 9; its twin in the
// window is slidingMinimumInWindow.
inline void slidingMinimumInRing(const Constants& c, std::int32_t start, std::int32_t count, Scratch& x) {
    const std::int32_t N = c.ringLength;
    float* const ring = c.ring;
    float* const running = x.candidate;
    for (std::int32_t step = 1; step < c.lookAhead; step *= 2) {
        std::int32_t lastStart = start - (count - 1);
        if (lastStart < 0) lastStart += N;
        std::int32_t writeAt = wrapOnce(lastStart + step - 1, N);
        std::int32_t readAt = wrapOnce(lastStart + 2 * step - 1, N);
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
    if (c.lookAhead <= maxWindowLookAhead) {
        slidingMinimumInWindow(c, start, count, x);
    } else {
        slidingMinimumInRing(c, start, count, x);
    }
}

// The quantised gains, q = to float(floor(widened(v * gate) * qK)), for the groups of four from
// sample `first` (a multiple of four) up to `end`. Step 13.
inline void quantisedGains(const Constants& c, std::int32_t first, std::int32_t end, Scratch& x) {
#if defined(__AVX2__)
    const __m256d gainQuantScale4 = _mm256_set1_pd(c.gainQuantScale);
    for (std::int32_t j = first; j < end; j += 4) {
        const __m128 gated = _mm_mul_ps(_mm_loadu_ps(x.heldGain + j), _mm_loadu_ps(x.gate + j));
        const __m256d quantised = floorPacked(_mm256_mul_pd(_mm256_cvtps_pd(gated), gainQuantScale4));
        _mm_storeu_ps(x.gainLine + gainLineBack + j, _mm256_cvtpd_ps(quantised));
    }
    return;
#endif
    const __m128d gainQuantScale = _mm_set1_pd(c.gainQuantScale);
    for (std::int32_t j = first; j < end; j += 4) {
        const __m128 gated = _mm_mul_ps(_mm_loadu_ps(x.heldGain + j), _mm_loadu_ps(x.gate + j));
        const __m128d low = floorPacked(_mm_mul_pd(_mm_cvtps_pd(gated), gainQuantScale));
        const __m128d high = floorPacked(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(gated, gated)), gainQuantScale));
        _mm_storeu_ps(x.gainLine + gainLineBack + j, _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)));
    }
}
inline void quantisedGains(const Constants& c, std::int32_t count, Scratch& x) {
    quantisedGains(c, 0, paddedCount(count), x);
}

// The gain line of a sub-block: behind its own quantised gains, the t + 1 before it, which the
// ring holds at offsets t to 2t from the sub-block's start; and the sub-block's quantised gains
// into the ring at offset t - 1 of their samples. The words read and the words written are apart.
// Steps 13-14.
inline void gainLineBefore(const Constants& c, std::int32_t start, Scratch& x) {
    const std::int32_t N = c.ringLength;
    const std::int32_t t = c.lookAhead;
    const float* const ring = c.ring;
    // Sample -1 - i stored its gain at start + t + i.
    std::int32_t from = wrapOnce(start + t, N);
    for (std::int32_t i = 0; i <= t;) {
        const std::int32_t run = N - from < t + 1 - i ? N - from : t + 1 - i;
        copyToRingOrder(x.gainLine + gainLineBack - 1 - i, ring + from, run);
        i += run;
        from = 0;
    }
}
inline void storeQuantisedGains(const Constants& c, std::int32_t start, std::int32_t count, const Scratch& x) {
    float* const ring = c.ring;
    std::int32_t quantisedAt[1] = {wrapOnce(start + c.lookAhead - 1, c.ringLength)};
    forEachRun(count, quantisedAt, c.ringLength, [&](std::int32_t j, std::int32_t run) {
        copyToRingOrder(ring + quantisedAt[0], x.gainLine + gainLineBack + j, run);
    });
}
inline void gainLine(const Constants& c, std::int32_t start, std::int32_t count, Scratch& x) {
    gainLineBefore(c, start, x);
    storeQuantisedGains(c, start, count, x);
}

// The gain filter's terms that no recursion runs through, two samples at a time:
// (widened(q) - widened(tap 1)) - widened(tap 2), and widened(tap 3), with the taps d1, d1 + d2
// and t + 1 samples back on the gain line; from sample `first` (even) up to `end`. Step 14.
inline void gainFilterTerms(const Constants& c, std::int32_t first, std::int32_t end, Scratch& x) {
    const float* const line = x.gainLine + gainLineBack;
    const std::int32_t back1 = c.boxcarLength1;
    const std::int32_t back2 = c.boxcarLength1 + c.boxcarStep2;
    const std::int32_t back3 = c.lookAhead + 1;
#if defined(__AVX2__)
    // Four samples at a time: `first` is a multiple of four and `end` a padded count.
    const auto four = [](const float* at) { return _mm256_cvtps_pd(_mm_loadu_ps(at)); };
    for (std::int32_t j = first; j < end; j += 4) {
        const __m256d partial =
            _mm256_sub_pd(_mm256_sub_pd(four(line + j), four(line + j - back1)), four(line + j - back2));
        _mm256_storeu_pd(x.partialSum + j, partial);
        _mm256_storeu_pd(x.oldestTap + j, four(line + j - back3));
    }
    return;
#endif
    const auto pair = [](const float* at) {
        return _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(at))));
    };
    for (std::int32_t j = first; j < end; j += 2) {
        const __m128d partial = _mm_sub_pd(_mm_sub_pd(pair(line + j), pair(line + j - back1)), pair(line + j - back2));
        _mm_store_pd(x.partialSum + j, partial);
        _mm_store_pd(x.oldestTap + j, pair(line + j - back3));
    }
}
inline void gainFilterTerms(const Constants& c, std::int32_t count, Scratch& x) {
    gainFilterTerms(c, 0, paddedCount(count), x);
}

// The gain applied to the delayed samples, H = (gs * G) * w. Step 15.
inline void appliedGains(const Constants& c, std::int32_t count, Scratch& x) {
    const __m128 outputGain = _mm_set1_ps(c.outputGain);
    const std::int32_t padded = paddedCount(count);
    std::int32_t j = 0;
#if defined(__AVX2__)
    const __m256 outputGain8 = _mm256_set1_ps(c.outputGain);
    for (; j + 8 <= padded; j += 8) {
        _mm256_storeu_ps(x.appliedGain + j,
                         _mm256_mul_ps(_mm256_mul_ps(_mm256_loadu_ps(x.levelerGain + j), outputGain8),
                                       _mm256_loadu_ps(x.filteredGain + j)));
    }
#endif
    for (; j < padded; j += 4) {
        _mm_storeu_ps(x.appliedGain + j, _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(x.levelerGain + j), outputGain),
                                                    _mm_loadu_ps(x.filteredGain + j)));
    }
}

// The output samples of one channel: to float(widened(dryMix * d) + (widened(dither * amplitude)
// + widened(d * H)) * dryD), the products in float, the rest in double. Step 19.
inline void outputSamples(const Constants& c, std::int32_t count, const float* delayed, const float* applied,
                          const float* dither, float* output) {
    const __m128 dryMix = _mm_set1_ps(c.dryMix);
    const __m128 ditherAmplitude = _mm_set1_ps(c.ditherAmplitude);
#if defined(__AVX2__)
    const __m256d wetShare4 = _mm256_set1_pd(c.wetShare);
#else
    const __m128d wetShare = _mm_set1_pd(c.wetShare);
#endif
    const std::int32_t padded = paddedCount(count);
    for (std::int32_t j = 0; j < padded; j += 4) {
        const __m128 d = _mm_loadu_ps(delayed + j);
        const __m128 dry = _mm_mul_ps(dryMix, d);
        const __m128 ditherPart = _mm_mul_ps(_mm_loadu_ps(dither + j), ditherAmplitude);
        const __m128 wet = _mm_mul_ps(d, _mm_loadu_ps(applied + j));
#if defined(__AVX2__)
        _mm_storeu_ps(output + j,
                      _mm256_cvtpd_ps(_mm256_add_pd(
                          _mm256_cvtps_pd(dry),
                          _mm256_mul_pd(_mm256_add_pd(_mm256_cvtps_pd(ditherPart), _mm256_cvtps_pd(wet)), wetShare4))));
#else
        const auto mix = [&](__m128 dryPair, __m128 ditherPair, __m128 wetPair) {
            return _mm_cvtpd_ps(
                _mm_add_pd(_mm_cvtps_pd(dryPair),
                           _mm_mul_pd(_mm_add_pd(_mm_cvtps_pd(ditherPair), _mm_cvtps_pd(wetPair)), wetShare)));
        };
        const __m128 low = mix(dry, ditherPart, wet);
        const __m128 high =
            mix(_mm_movehl_ps(dry, dry), _mm_movehl_ps(ditherPart, ditherPart), _mm_movehl_ps(wet, wet));
        _mm_storeu_ps(output + j, _mm_movelh_ps(low, high));
#endif
    }
}

// The outputs with their peak meters, and the guarded inputs into their delay lines. Steps 17, 19-20.
template <Layout L>
inline void outputsAndDelayLines(const Constants& c, State& s, std::int32_t start, std::int32_t count, Scratch& x,
                                 float*& outLeft, std::int32_t strideLeft, float*& outRight, std::int32_t strideRight) {
    const std::int32_t N = c.ringLength;
    float* const ring = c.ring;
    outputSamples(c, count, x.delayed, x.appliedGain, x.dither0, x.output);
    if constexpr (L == Layout::stereoTwoChannels) {
        outputSamples(c, count, x.delayedRight, x.appliedGain, x.dither1, x.outputRight);
    }
    std::int32_t inputAt[1] = {wrapOnce(start + 2 * c.lookAhead, N)};
    forEachRun(count, inputAt, N,
               [&](std::int32_t j, std::int32_t run) { copyToRingOrder(ring + inputAt[0], x.guarded + j, run); });
    if constexpr (L == Layout::stereoTwoChannels) {
        std::int32_t rightAt[1] = {wrapOnce(start + 3 * c.lookAhead, N)};
        forEachRun(count, rightAt, N, [&](std::int32_t j, std::int32_t run) {
            copyToRingOrder(ring + rightAt[0], x.guardedRight + j, run);
        });
    }
    // The meters take the samples in order, max with its tie rule: a NaN stands until the next
    // number replaces it. Magnitudes that are not NaN are numbers of +0 and above, whose maximum
    // is the same word in any order, and taking it with the meter in hand gives what the samples
    // in order give; so the groups of four take the packed maximum, unless one holds a NaN.
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const auto peakOf = [&](__m128 peak, const float* samples) {
        std::int32_t j = 0;
        __m128 most = _mm_setzero_ps();
        __m128 unordered = _mm_setzero_ps();
        for (; j + 4 <= count; j += 4) {
            const __m128 value = _mm_and_ps(_mm_loadu_ps(samples + j), magnitude);
            most = _mm_max_ps(most, value);
            unordered = _mm_or_ps(unordered, _mm_cmpunord_ps(value, value));
        }
        if (_mm_movemask_ps(unordered) == 0) {
            most = _mm_max_ps(most, _mm_movehl_ps(most, most));
            most = _mm_max_ss(most, _mm_shuffle_ps(most, most, _MM_SHUFFLE(1, 1, 1, 1)));
            if (j > 0) peak = _mm_max_ss(peak, most);
        } else {
            j = 0;
        }
        for (; j < count; ++j) peak = _mm_max_ss(peak, _mm_and_ps(_mm_load_ss(samples + j), magnitude));
        return peak;
    };
    const auto write = [&](const float* samples, float*& to, std::int32_t stride) {
        std::int32_t j = 0;
        if (stride == 1) {
#if defined(__AVX2__)
            for (; j + 8 <= count; j += 8) _mm256_storeu_ps(to + j, _mm256_loadu_ps(samples + j));
#endif
            for (; j + 4 <= count; j += 4) _mm_storeu_ps(to + j, _mm_loadu_ps(samples + j));
            to += j;
        }
        for (; j < count; ++j) {
            *to = samples[j];
            to += stride;
        }
    };
    s.peak0 = _mm_cvtss_f32(peakOf(_mm_set_ss(s.peak0), x.output));
    write(x.output, outLeft, strideLeft);
    if constexpr (L == Layout::stereoTwoChannels) {
        s.peak1 = _mm_cvtss_f32(peakOf(_mm_set_ss(s.peak1), x.outputRight));
        write(x.outputRight, outRight, strideRight);
    }
    s.ditherValue0 = x.dither0[count - 1];
    s.ditherValue1 = x.dither1[count - 1];
}

}  // namespace DYNARA_CHAIN_BUILD
}  // namespace DynaraChain
