// The recursions of the chain, one sample per step: each keeps its state words in the low lanes
// of SSE registers and chooses between two values with masks, as the chain's comparisons follow
// the signal and branches would mispredict. Each step performs exactly the chain's operations for
// one sample; what it needs of the other parts of the chain it finds in the scratch arrays.
#pragma once

#include "DynaraChain.h"
#include "DynaraScratch.h"

#include <cstdint>
#include <emmintrin.h>

namespace DynaraChain {
inline namespace DYNARA_CHAIN_BUILD {

// The envelope follower, and beside it the dither generator's integers r1 and r2. Steps 2 and 16.
struct EnvelopeRecursion {
    __m128 attackOrRelease;  // bit difference of the two factors
    __m128 release;
    __m128 envelope;
    std::uint32_t seed;

    EnvelopeRecursion(const Constants& c, const State& s)
        : attackOrRelease(bitDifference(c.envAttack, c.envRelease)),
          release(_mm_set1_ps(c.envRelease)),
          envelope(_mm_set_ss(s.envelope)),
          seed(s.ditherSeed) {}

    [[gnu::always_inline]] void step(std::int32_t j, Scratch& x) {
        const __m128 a = _mm_load_ss(x.level + j);
        envelope = _mm_add_ss(
            _mm_mul_ss(_mm_sub_ss(envelope, a), chooseConstant(_mm_cmplt_ss(envelope, a), attackOrRelease, release)),
            a);
        _mm_store_ss(x.envelope + j, envelope);
        const std::uint32_t r1 = seed * ditherMultiplier + 1u;
        const std::uint32_t r2 = r1 * ditherMultiplier + 1u;
        seed = r2;
        x.firstDraw[j] = r1;
        x.secondDraw[j] = r2;
    }

    void finish(State& s, std::int32_t count, Scratch& x) const {
        s.envelope = _mm_cvtss_f32(envelope);
        s.ditherSeed = seed;
        padFromLast(x.envelope, count);
        for (std::int32_t j = count; j < paddedCount(count); ++j) x.firstDraw[j] = x.secondDraw[j] = 0u;
    }
};

// The leveler gain smoother, the levelled level and the gate's peak hold. Steps 4-6.
struct LevelerRecursion {
    __m128 releaseOrAttack;  // bit difference of the two factors
    __m128 gainAttack;
    __m128 gateRelease;
    __m128 levelerGain;
    __m128 gateHold;

    LevelerRecursion(const Constants& c, const State& s)
        : releaseOrAttack(bitDifference(c.levelerGainRelease, c.levelerGainAttack)),
          gainAttack(_mm_set1_ps(c.levelerGainAttack)),
          gateRelease(_mm_set1_ps(c.gateRelease)),
          levelerGain(_mm_set_ss(s.levelerGain)),
          gateHold(_mm_set_ss(s.gateHold)) {}

    [[gnu::always_inline]] void step(std::int32_t j, Scratch& x) {
        const __m128 target = _mm_load_ss(x.lawGain + j);
        const __m128 factor = chooseConstant(_mm_cmplt_ss(levelerGain, target), releaseOrAttack, gainAttack);
        levelerGain = _mm_add_ss(_mm_mul_ss(_mm_sub_ss(levelerGain, target), factor), target);
        _mm_store_ss(x.levelerGain + j, levelerGain);
        const __m128 level = _mm_mul_ss(_mm_load_ss(x.level + j), levelerGain);
        _mm_store_ss(x.levelled + j, level);
        const __m128 decayed = _mm_add_ss(_mm_mul_ss(_mm_sub_ss(gateHold, level), gateRelease), level);
        gateHold = choose(_mm_cmplt_ss(gateHold, level), level, decayed);
        _mm_store_ss(x.gateHold + j, gateHold);
    }

    void finish(State& s, std::int32_t count, Scratch& x) const {
        s.levelerGain = _mm_cvtss_f32(levelerGain);
        s.gateHold = _mm_cvtss_f32(gateHold);
        padFromLast(x.levelerGain, count);
        padFromLast(x.levelled, count);
        padFromLast(x.gateHold, count);
    }
};

// A release-table entry for an index value already limited to the index scale from above. The
// index saturates at the top entry for most of the signal, so that test is a branch: predicted, it
// lets the next release factor follow without waiting for the index.
inline float tableEntry(const float* table, float top, __m128 limited) {
    std::int32_t index = _mm_cvttss_si32(limited);
    if (__builtin_expect(index >= highestTableIndex, 1)) return top;
    index &= ~(index >> 31);  // below 0: entry 0
    return table[index];
}

// The smoothed minimum, the release-limited gain and the next release factor. Steps 10-12.
struct HeldGainRecursion {
    const float* table1;
    const float* table2;
    float top1;
    float top2;
    __m128 downOrUp;  // bit difference of the two factors
    __m128 minSmoothUp;
    __m128 indexScale;
    __m128 half;
    __m128d two;
    __m128d indexScaleWide;
    __m128 smoothedMin;
    __m128 heldGain;
    __m128 releaseFactor;
    __m128 saturatedFactor;  // the release factor when both indices sit at the top entries
    std::int32_t last;       // the windowed minima are stored last sample first

    HeldGainRecursion(const Constants& c, const State& s, std::int32_t count)
        : table1(c.releaseTables),
          table2(c.releaseTables + DynaraExternal::releaseTableEntries),
          top1(table1[highestTableIndex]),
          top2(table2[highestTableIndex]),
          downOrUp(bitDifference(c.minSmoothDown, c.minSmoothUp)),
          minSmoothUp(_mm_set1_ps(c.minSmoothUp)),
          indexScale(_mm_set1_ps(c.indexScale)),
          half(_mm_set1_ps(0.5f)),
          two(_mm_set1_pd(2.0)),
          indexScaleWide(_mm_set1_pd(c.indexScaleWide)),
          smoothedMin(_mm_set_ss(s.smoothedMin)),
          heldGain(_mm_set_ss(s.heldGain)),
          releaseFactor(_mm_set_ss(s.releaseFactor)),
          saturatedFactor(_mm_mul_ss(_mm_set_ss(top1), _mm_set_ss(top2))),
          last(count - 1) {}

    // Whether the factor in hand is the one both top entries give, so that the steps may assume
    // it stays so (to be checked afterwards by firstUnsaturated).
    bool startsSaturated() const {
        return _mm_cvtsi128_si32(_mm_castps_si128(releaseFactor)) ==
               _mm_cvtsi128_si32(_mm_castps_si128(saturatedFactor));
    }

    // A step that takes the release factor as it stands, and keeps the smoothed minimum for the check.
    [[gnu::always_inline]] void stepAssumingSaturated(std::int32_t j, Scratch& x) {
        const __m128 windowMin = _mm_load_ss(x.candidate + (last - j));
        const __m128 factor = chooseConstant(_mm_cmplt_ss(windowMin, smoothedMin), downOrUp, minSmoothUp);
        smoothedMin = _mm_add_ss(_mm_mul_ss(_mm_sub_ss(smoothedMin, windowMin), factor), windowMin);
        _mm_store_ss(x.smoothedMin + j, smoothedMin);
        const __m128 limited = _mm_min_ss(windowMin, smoothedMin);
        const __m128 released = _mm_add_ss(limited, _mm_mul_ss(releaseFactor, _mm_sub_ss(heldGain, limited)));
        heldGain = choose(_mm_cmplt_ss(limited, heldGain), limited, released);
        _mm_store_ss(x.heldGain + j, heldGain);
    }

    // Takes up the recursion after sample j with its exact release factor.
    void resumeAfter(std::int32_t j, const Scratch& x) {
        smoothedMin = _mm_load_ss(x.smoothedMin + j);
        heldGain = _mm_load_ss(x.heldGain + j);
        nextReleaseFactor();
    }

    [[gnu::always_inline]] void step(std::int32_t j, Scratch& x) {
        const __m128 windowMin = _mm_load_ss(x.candidate + (last - j));
        const __m128 factor = chooseConstant(_mm_cmplt_ss(windowMin, smoothedMin), downOrUp, minSmoothUp);
        smoothedMin = _mm_add_ss(_mm_mul_ss(_mm_sub_ss(smoothedMin, windowMin), factor), windowMin);
        const __m128 limited = _mm_min_ss(windowMin, smoothedMin);
        const __m128 released = _mm_add_ss(limited, _mm_mul_ss(releaseFactor, _mm_sub_ss(heldGain, limited)));
        heldGain = choose(_mm_cmplt_ss(limited, heldGain), limited, released);
        _mm_store_ss(x.heldGain + j, heldGain);
        nextReleaseFactor();
    }

    [[gnu::always_inline]] void nextReleaseFactor() {
        const __m128d spread = _mm_sub_sd(_mm_mul_sd(two, widened(smoothedMin)), widened(heldGain));
        const __m128 index1 = _mm_add_ss(toFloat(_mm_mul_sd(spread, indexScaleWide)), half);
        const __m128 index2 = _mm_add_ss(_mm_mul_ss(indexScale, heldGain), half);
        releaseFactor = _mm_mul_ss(_mm_set_ss(tableEntry(table1, top1, _mm_min_ss(index1, indexScale))),
                                   _mm_set_ss(tableEntry(table2, top2, _mm_min_ss(index2, indexScale))));
    }

    // The first sample whose release-table indices do not both reach the top entry, or count: the
    // index arithmetic of nextReleaseFactor, four samples at a time.
    std::int32_t firstUnsaturated(std::int32_t count, const Scratch& x) const {
        const __m128i belowTop = _mm_set1_epi32(highestTableIndex - 1);
        for (std::int32_t j = 0; j < count; j += 4) {
            const __m128 smoothed = _mm_loadu_ps(x.smoothedMin + j);
            const __m128 held = _mm_loadu_ps(x.heldGain + j);
#if defined(__AVX2__)
            const __m256d spread =
                _mm256_sub_pd(_mm256_mul_pd(_mm256_set1_pd(2.0), _mm256_cvtps_pd(smoothed)), _mm256_cvtps_pd(held));
            const __m128 index1 =
                _mm_add_ps(_mm256_cvtpd_ps(_mm256_mul_pd(spread, _mm256_broadcastsd_pd(indexScaleWide))), half);
#else
            const auto scaledSpread = [&](__m128 smoothedPair, __m128 heldPair) {
                const __m128d spread = _mm_sub_pd(_mm_mul_pd(two, _mm_cvtps_pd(smoothedPair)), _mm_cvtps_pd(heldPair));
                return _mm_cvtpd_ps(_mm_mul_pd(spread, indexScaleWide));
            };
            const __m128 index1 =
                _mm_add_ps(_mm_movelh_ps(scaledSpread(smoothed, held),
                                         scaledSpread(_mm_movehl_ps(smoothed, smoothed), _mm_movehl_ps(held, held))),
                           half);
#endif
            const __m128 index2 = _mm_add_ps(_mm_mul_ps(indexScale, held), half);
            const __m128i top1Reached = _mm_cmpgt_epi32(_mm_cvttps_epi32(_mm_min_ps(index1, indexScale)), belowTop);
            const __m128i top2Reached = _mm_cmpgt_epi32(_mm_cvttps_epi32(_mm_min_ps(index2, indexScale)), belowTop);
            const int reached = _mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(top1Reached, top2Reached)));
            const int lanes = count - j < 4 ? (1 << (count - j)) - 1 : 15;
            const int missed = ~reached & lanes;
            if (missed != 0) return j + __builtin_ctz(static_cast<unsigned>(missed));
        }
        return count;
    }

    void finish(State& s, std::int32_t count, Scratch& x) const {
        s.smoothedMin = _mm_cvtss_f32(smoothedMin);
        s.heldGain = _mm_cvtss_f32(heldGain);
        s.releaseFactor = _mm_cvtss_f32(releaseFactor);
        padFromLast(x.heldGain, count);
    }
};

// The recursion of the gain filter, y = (((partial - y two back) + tap 3) + y one back) + y one
// back, on the terms that gainFilterTerms prepared. Step 14; its twin walking the ring is
// GainFilterRecursion.
struct GainFilterTermsRecursion {
    __m128d boxcarOut1;
    __m128d boxcarOut2;

    explicit GainFilterTermsRecursion(const State& s)
        : boxcarOut1(_mm_set_sd(s.boxcarOut1)), boxcarOut2(_mm_set_sd(s.boxcarOut2)) {}

    [[gnu::always_inline]] void step(std::int32_t j, const Scratch& x) {
        __m128d filtered = _mm_sub_sd(_mm_load_sd(x.partialSum + j), boxcarOut2);
        filtered = _mm_add_sd(filtered, _mm_load_sd(x.oldestTap + j));
        filtered = _mm_add_sd(filtered, boxcarOut1);
        filtered = _mm_add_sd(filtered, boxcarOut1);
        boxcarOut2 = boxcarOut1;
        boxcarOut1 = filtered;
    }

    void finish(State& s) const {
        s.boxcarOut1 = _mm_cvtsd_f64(boxcarOut1);
        s.boxcarOut2 = _mm_cvtsd_f64(boxcarOut2);
    }
};

// The same with the filtered gain w = to float(y * 2^-31) of each sample and the gain meter.
// Steps 14-15.
struct GainFilterMeterRecursion {
    GainFilterTermsRecursion filter;
    __m128d inverse31;
    __m128 minGain;

    explicit GainFilterMeterRecursion(const State& s)
        : filter(s), inverse31(_mm_set1_pd(inverse2Pow31)), minGain(_mm_set_ss(s.minGain)) {}

    [[gnu::always_inline]] void step(std::int32_t j, Scratch& x) {
        filter.step(j, x);
        const __m128 filteredGain = toFloat(_mm_mul_sd(filter.boxcarOut1, inverse31));
        _mm_store_ss(x.filteredGain + j, filteredGain);
        minGain = _mm_min_ss(filteredGain, minGain);
    }

    void finish(State& s, std::int32_t count, Scratch& x) const {
        filter.finish(s);
        padFromLast(x.filteredGain, count);
        s.minGain = _mm_cvtss_f32(minGain);
    }
};

// The quantised gain into the gain line, the gain filter over its three taps and the gain meter.
// The ring pointers walk one word back per sample within a run that does not wrap. Steps 13-15;
// its twin on the gain line is GainFilterMeterRecursion.
struct GainFilterRecursion {
    __m128d inverse31;
    __m128d boxcarOut1;
    __m128d boxcarOut2;
    __m128 minGain;

    explicit GainFilterRecursion(const State& s)
        : inverse31(_mm_set1_pd(inverse2Pow31)),
          boxcarOut1(_mm_set_sd(s.boxcarOut1)),
          boxcarOut2(_mm_set_sd(s.boxcarOut2)),
          minGain(_mm_set_ss(s.minGain)) {}

    [[gnu::always_inline]] void step(std::int32_t j, Scratch& x, float*& quantisedAt, const float*& tap1,
                                     const float*& tap2, const float*& tap3) {
        const __m128 quantised = _mm_load_ss(x.gainLine + gainLineBack + j);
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

    void finish(State& s, std::int32_t count, Scratch& x) const {
        s.boxcarOut1 = _mm_cvtsd_f64(boxcarOut1);
        s.boxcarOut2 = _mm_cvtsd_f64(boxcarOut2);
        s.minGain = _mm_cvtss_f32(minGain);
        padFromLast(x.filteredGain, count);
    }
};

}  // namespace DYNARA_CHAIN_BUILD
}  // namespace DynaraChain
