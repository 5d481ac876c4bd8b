// The parts of the chain that no recursion runs through, over the whole sub-block: two or four
// samples per instruction, where every lane performs the very operation the chain performs on one
// sample (the same IEEE operation in the same precision, in the same order). Also the gathering of
// inputs and delayed samples and the sliding minimum's pyramid.
#pragma once

#include "DynaraChain.h"
#include "DynaraLaws.h"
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
    copyFromRingOrder(x.delayed, c.ring, wrapOnce(start + 3 * c.lookAhead, N), count, N);
    padFromLast(x.delayed, count);
    if constexpr (L == Layout::stereoTwoChannels) {
        copyFromRingOrder(x.delayedRight, c.ring, wrapOnce(start + 4 * c.lookAhead, N), count, N);
        padFromLast(x.delayedRight, count);
    }
}

// The leveler gain law for the groups of four from sample `first` (a multiple of four) up to `end`
// (a padded count). Step 3; the law's other user is envelopeThenLeveler.
inline void levelerGainLaw(const Constants& c, std::int32_t first, std::int32_t end, Scratch& x) {
    const LevelerGainLaw<FourFloats> law(c);
    for (std::int32_t j = first; j < end; j += 4) _mm_storeu_ps(x.lawGain + j, law(loadFour(x.envelope + j)));
}

// The gate factor, min(1, to float(widened(gateHold) * gateK)) (1 when off), plus the guard, and
// the gain candidate, to float(wA / (a1 * widened(L) + a0) + wB / (widened(L) * b1 + b0)).
// Steps 7-8.
template <bool Guard>
inline void gateAndCandidates(const Constants& c, std::int32_t count, Scratch& x) {
    const __m128 gateOff = _mm_cmpgt_ps(_mm_set1_ps(c.gateOffMask), _mm_setzero_ps());
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 guard = _mm_set1_ps(guardOffset);
    const FourDoubles gateScale = FourDoubles::all(c.gateScale);
    const FourDoubles kneeA = FourDoubles::all(c.kneeA);
    const FourDoubles kneeAComplement = FourDoubles::all(c.kneeAComplement);
    const FourDoubles kneeB = FourDoubles::all(c.kneeB);
    const FourDoubles kneeBComplement = FourDoubles::all(c.kneeBComplement);
    const FourDoubles termAWeight = FourDoubles::all(c.termAWeight);
    const FourDoubles termBWeight = FourDoubles::all(c.termBWeight);
    const std::int32_t padded = paddedCount(count);
    for (std::int32_t j = 0; j < padded; j += 4) {
        __m128 gate = _mm_min_ps(one, narrow(widen(loadFour(x.gateHold + j)) * gateScale).v);
        gate = choose(gateOff, one, gate);
        if (Guard) gate = _mm_add_ps(gate, guard);
        _mm_storeu_ps(x.gate + j, gate);
        const FourDoubles level = widen(loadFour(x.levelled + j));
        const FourDoubles termA = termAWeight / (kneeAComplement * level + kneeA);
        const FourDoubles termB = termBWeight / (level * kneeBComplement + kneeB);
        storeFour(x.candidateInOrder + j, narrow(termA + termB));
    }
}

// The dither values from the generator integers: u = to float(widened(float(int(r))) * 2^-32),
// ditherValue0 = u1 + u2, ditherValue1 = u2 - u1; four samples at a time. Step 16.
inline void ditherValues(std::int32_t count, Scratch& x) {
    const FourDoubles scale = FourDoubles::all(ditherScale);
    const auto uniform = [&](const std::uint32_t* draws) {
        const __m128 integers = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(draws)));
        return narrow(widen(FourFloats{integers}) * scale).v;
    };
    const std::int32_t padded = paddedCount(count);
    for (std::int32_t j = 0; j < padded; j += 4) {
        const __m128 u1 = uniform(x.firstDraw + j);
        const __m128 u2 = uniform(x.secondDraw + j);
        _mm_storeu_ps(x.dither0 + j, _mm_add_ps(u1, u2));
        _mm_storeu_ps(x.dither1 + j, _mm_sub_ps(u2, u1));
    }
}

// The sliding minimum, one pyramid level at a time. At step 2^k every sample stores its running
// minimum at offset 2^k - 1 and takes the minimum with the value stored there 2^k samples earlier:
// in this sub-block's running minima, or in the ring for the first 2^k samples. The running
// minima are kept last sample first, so that sample i of that order starts at ring word
// lastStart + i; the earlier value of sample i is running[i + step] while that is one of the
// sub-block's, and the ring word lastStart + i + 2 * step - 1 beyond. The ring words are copied
// behind the running minima, as far (`reach`, at most the count) behind each sample as the level
// needs, so that every level is one pass of packed minimums.
//
// Of a level's stores the next level overwrites all but those of its first `step` samples (the
// words lastStart + step - 1 to lastStart + 2 * step - 2); only the last level keeps all of them.
// So each level stores just the words that keep its value, straight into the ring. No level reads
// a word that an earlier level stores: step reads the words from lastStart + count - 1 + step on,
// beyond every store before it. Step 9.
inline void slidingMinimum(const Constants& c, std::int32_t start, std::int32_t count, Scratch& x) {
    const std::int32_t N = c.ringLength;
    const std::int32_t t = c.lookAhead;
    float* const ring = c.ring;
    float* const running = x.candidate;
    // The candidates, last sample first.
    copyReversed(running, x.candidateInOrder, count);
    std::int32_t lastStart = start - (count - 1);
    if (lastStart < 0) lastStart += N;
    for (std::int32_t step = 1; step < t; step *= 2) {
        const std::int32_t reach = step < count ? step : count;
        copyFromRing(running + count, ring, wrapOnce(lastStart + 2 * step - 1 + (count - reach), N), reach, N);
        const bool lastLevel = 2 * step >= t;
        const std::int32_t kept = lastLevel || count < step ? count : step;
        copyToRing(ring, wrapOnce(lastStart + step - 1, N), running, kept, N);
        // Every group reads its own values and those ahead of it before it stores.
        std::int32_t i = 0;
#if defined(__AVX2__)
        for (; i + 8 <= count; i += 8) {
            _mm256_storeu_ps(running + i,
                             _mm256_min_ps(_mm256_loadu_ps(running + i), _mm256_loadu_ps(running + i + reach)));
        }
#endif
        for (; i + 4 <= count; i += 4) {
            _mm_storeu_ps(running + i, _mm_min_ps(_mm_loadu_ps(running + i), _mm_loadu_ps(running + i + reach)));
        }
        for (; i < count; ++i) running[i] = minOf(running[i], running[i + reach]);
    }
}

// The quantised gains, q = to float(floor(widened(v * gate) * qK)), for the groups of four from
// sample `first` (a multiple of four) up to `end`. Step 13.
inline void quantisedGains(const Constants& c, std::int32_t first, std::int32_t end, Scratch& x) {
    const FourDoubles gainQuantScale = FourDoubles::all(c.gainQuantScale);
    for (std::int32_t j = first; j < end; j += 4) {
        const FourFloats gated{_mm_mul_ps(_mm_loadu_ps(x.heldGain + j), _mm_loadu_ps(x.gate + j))};
        storeFour(x.gainLine + gainLineBack + j, narrow(floorOf(widen(gated) * gainQuantScale)));
    }
}

// Where the gain filter finds the three taps of each sample j of a sub-block: tap k at taps[k][j].
struct GainTaps {
    const float* taps[3];
};

// The gain line of a sub-block: behind its own quantised gains, the t + 1 before it, which the
// ring holds at offsets t to 2t from the sub-block's start; its taps are d1, d1 + d2 and t + 1
// samples back. Steps 13-14.
inline GainTaps gainLineBefore(const Constants& c, std::int32_t start, Scratch& x) {
    const std::int32_t N = c.ringLength;
    const std::int32_t t = c.lookAhead;
    // Sample -1 - i stored its gain at start + t + i.
    copyFromRingOrder(x.gainLine + gainLineBack - (t + 1), c.ring, wrapOnce(start + 2 * t, N), t + 1, N);
    const float* const line = x.gainLine + gainLineBack;
    return {{line - c.boxcarLength1, line - (c.boxcarLength1 + c.boxcarStep2), line - (t + 1)}};
}
// The sub-block's quantised gains into the ring at offset t - 1 of their samples.
inline void storeQuantisedGains(const Constants& c, std::int32_t start, std::int32_t count, const Scratch& x) {
    const std::int32_t N = c.ringLength;
    copyToRingOrder(c.ring, wrapOnce(start + c.lookAhead - 1, N), x.gainLine + gainLineBack, count, N);
}
// The sub-block's quantised gains into the ring, and its taps: on the gain line, whose words read
// and written are apart; beyond the line's size taken from the ring once the gains are stored,
// where each sample's chain finds them, d1, d1 + d2 and 2 d1 + d2 words on from its quantised gain.
inline GainTaps gainTaps(const Constants& c, std::int32_t start, std::int32_t count, Scratch& x) {
    storeQuantisedGains(c, start, count, x);
    if (c.lookAhead <= maxGainLineLookAhead) return gainLineBefore(c, start, x);
    const std::int32_t N = c.ringLength;
    std::int32_t at = wrapOnce(start + c.lookAhead - 1, N);
    for (std::int32_t k = 0; k < 3; ++k) {
        at = wrapOnce(at + (k == 1 ? c.boxcarStep2 : c.boxcarLength1), N);
        copyFromRingOrder(x.tapFromRing[k], c.ring, at, paddedCount(count), N);
    }
    return {{x.tapFromRing[0], x.tapFromRing[1], x.tapFromRing[2]}};
}

// The gain filter's terms that no recursion runs through, four samples at a time:
// (widened(q) - widened(tap 1)) - widened(tap 2), and widened(tap 3); from sample `first` (a
// multiple of four) up to `end` (a padded count). Step 14.
inline void gainFilterTerms(const GainTaps& g, std::int32_t first, std::int32_t end, Scratch& x) {
    const float* const line = x.gainLine + gainLineBack;
    for (std::int32_t j = first; j < end; j += 4) {
        const FourDoubles partial =
            (widen(loadFour(line + j)) - widen(loadFour(g.taps[0] + j))) - widen(loadFour(g.taps[1] + j));
        storeFour(x.partialSum + j, partial);
        storeFour(x.oldestTap + j, widen(loadFour(g.taps[2] + j)));
    }
}
inline void gainFilterTerms(const GainTaps& g, std::int32_t count, Scratch& x) {
    gainFilterTerms(g, 0, paddedCount(count), x);
}

// The gain applied to the delayed samples, H = (gs * G) * w, for the groups of four from sample
// `first` (a multiple of four) up to `end` (a padded count). Step 15.
inline void appliedGains(const Constants& c, std::int32_t first, std::int32_t end, Scratch& x) {
    const __m128 outputGain = _mm_set1_ps(c.outputGain);
    std::int32_t j = first;
#if defined(__AVX2__)
    const __m256 outputGain8 = _mm256_set1_ps(c.outputGain);
    for (; j + 8 <= end; j += 8) {
        _mm256_storeu_ps(x.appliedGain + j,
                         _mm256_mul_ps(_mm256_mul_ps(_mm256_loadu_ps(x.levelerGain + j), outputGain8),
                                       _mm256_loadu_ps(x.filteredGain + j)));
    }
#endif
    for (; j < end; j += 4) {
        _mm_storeu_ps(x.appliedGain + j, _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(x.levelerGain + j), outputGain),
                                                    _mm_loadu_ps(x.filteredGain + j)));
    }
}

// The output samples of one channel: to float(widened(dryMix * d) + (widened(dither * amplitude)
// + widened(d * H)) * dryD), the products in float, the rest in double; for the groups of four
// from sample `first` (a multiple of four) up to `end` (a padded count). Step 19.
inline void outputSamples(const Constants& c, std::int32_t first, std::int32_t end, const float* delayed,
                          const float* applied, const float* dither, float* output) {
    const __m128 dryMix = _mm_set1_ps(c.dryMix);
    const __m128 ditherAmplitude = _mm_set1_ps(c.ditherAmplitude);
    const FourDoubles wetShare = FourDoubles::all(c.wetShare);
    for (std::int32_t j = first; j < end; j += 4) {
        const __m128 d = _mm_loadu_ps(delayed + j);
        const FourFloats dry{_mm_mul_ps(dryMix, d)};
        const FourFloats ditherPart{_mm_mul_ps(_mm_loadu_ps(dither + j), ditherAmplitude)};
        const FourFloats wet{_mm_mul_ps(d, _mm_loadu_ps(applied + j))};
        storeFour(output + j, narrow(widen(dry) + (widen(ditherPart) + widen(wet)) * wetShare));
    }
}

// The applied gains and the output samples of every channel, from sample `first` (a multiple of
// four) up to `end` (a padded count). Steps 15 and 19.
template <Layout L>
inline void gainsAndOutputs(const Constants& c, std::int32_t first, std::int32_t end, Scratch& x) {
    appliedGains(c, first, end, x);
    outputSamples(c, first, end, x.delayed, x.appliedGain, x.dither0, x.output);
    if constexpr (L == Layout::stereoTwoChannels) {
        outputSamples(c, first, end, x.delayedRight, x.appliedGain, x.dither1, x.outputRight);
    }
}

// The output samples' peak meters and their writing, and the guarded inputs into their delay
// lines, once the output samples are computed. Steps 17, 19-20.
template <Layout L>
inline void outputsAndDelayLines(const Constants& c, State& s, std::int32_t start, std::int32_t count, Scratch& x,
                                 float*& outLeft, std::int32_t strideLeft, float*& outRight, std::int32_t strideRight) {
    const std::int32_t N = c.ringLength;
    copyToRingOrder(c.ring, wrapOnce(start + 2 * c.lookAhead, N), x.guarded, count, N);
    if constexpr (L == Layout::stereoTwoChannels) {
        copyToRingOrder(c.ring, wrapOnce(start + 3 * c.lookAhead, N), x.guardedRight, count, N);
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
        if (stride == 1) {
            copyWords(to, samples, count);
            to += count;
            return;
        }
        for (std::int32_t j = 0; j < count; ++j) {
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
