// The recursions of the chain, one sample per step: each keeps its state words in the low lanes
// of SSE registers and chooses between two values with masks, as the chain's comparisons follow
// the signal and branches would mispredict. Each step performs exactly the chain's operations for
// one sample; what it needs of the other parts of the chain it finds in the scratch arrays.
#pragma once

#include "DynaraChain.h"
#include "DynaraLaws.h"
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
    ReleaseIndices<LowFloat> indices;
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
          indices(c),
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

    // Steps 10-11 of sample j with the release factor in hand: the one body of both steps below.
    [[gnu::always_inline]] void limit(std::int32_t j, Scratch& x) {
        const __m128 windowMin = _mm_load_ss(x.candidate + (last - j));
        const __m128 factor = chooseConstant(_mm_cmplt_ss(windowMin, smoothedMin), downOrUp, minSmoothUp);
        smoothedMin = _mm_add_ss(_mm_mul_ss(_mm_sub_ss(smoothedMin, windowMin), factor), windowMin);
        const __m128 limited = _mm_min_ss(windowMin, smoothedMin);
        const __m128 released = _mm_add_ss(limited, _mm_mul_ss(releaseFactor, _mm_sub_ss(heldGain, limited)));
        heldGain = choose(_mm_cmplt_ss(limited, heldGain), limited, released);
        _mm_store_ss(x.heldGain + j, heldGain);
    }

    // A step that takes the release factor as it stands, and keeps the smoothed minimum for the check.
    [[gnu::always_inline]] void stepAssumingSaturated(std::int32_t j, Scratch& x) {
        limit(j, x);
        _mm_store_ss(x.smoothedMin + j, smoothedMin);
    }

    [[gnu::always_inline]] void step(std::int32_t j, Scratch& x) {
        limit(j, x);
        nextReleaseFactor();
    }

    // Takes up the recursion after sample j with its exact release factor.
    void resumeAfter(std::int32_t j, const Scratch& x) {
        smoothedMin = _mm_load_ss(x.smoothedMin + j);
        heldGain = _mm_load_ss(x.heldGain + j);
        nextReleaseFactor();
    }

    // Step 12.
    [[gnu::always_inline]] void nextReleaseFactor() {
        const __m128 index1 = indices.first({smoothedMin}, {heldGain}).v;
        const __m128 index2 = indices.second({heldGain}).v;
        releaseFactor =
            _mm_mul_ss(_mm_set_ss(tableEntry(table1, top1, index1)), _mm_set_ss(tableEntry(table2, top2, index2)));
    }

    // The first sample whose release-table indices do not both reach the top entry, or count: the
    // indices of nextReleaseFactor, four samples at a time.
    std::int32_t firstUnsaturated(const Constants& c, std::int32_t count, const Scratch& x) const {
        const ReleaseIndices<FourFloats> fourIndices(c);
        const __m128i belowTop = _mm_set1_epi32(highestTableIndex - 1);
        for (std::int32_t j = 0; j < count; j += 4) {
            const FourFloats held = loadFour(x.heldGain + j);
            const __m128 index1 = fourIndices.first(loadFour(x.smoothedMin + j), held).v;
            const __m128 index2 = fourIndices.second(held).v;
            const __m128i top1Reached = _mm_cmpgt_epi32(_mm_cvttps_epi32(index1), belowTop);
            const __m128i top2Reached = _mm_cmpgt_epi32(_mm_cvttps_epi32(index2), belowTop);
            const int reached = _mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(top1Reached, top2Reached)));
            const int lanes = count - j < 4 ? (1 << (count - j)) - 1 : 15;
            const int missed = ~reached & lanes;
            if (missed != 0) return j + __builtin_ctz(static_cast<unsigned>(missed));
        }
        return count;
    }

    // After steps that assumed the release factor saturated: where the assumption failed, takes the
    // recursion up exactly from there to the end of the count. Answers whether it did.
    bool redoFromUnsaturated(const Constants& c, std::int32_t count, Scratch& x) {
        padFromLast(x.smoothedMin, count);
        padFromLast(x.heldGain, count);
        const std::int32_t unsaturated = firstUnsaturated(c, count, x);
        if (unsaturated == count) return false;
        resumeAfter(unsaturated, x);
        for (std::int32_t j = unsaturated + 1; j < count; ++j) step(j, x);
        return true;
    }

    void finish(State& s, std::int32_t count, Scratch& x) const {
        s.smoothedMin = _mm_cvtss_f32(smoothedMin);
        s.heldGain = _mm_cvtss_f32(heldGain);
        s.releaseFactor = _mm_cvtss_f32(releaseFactor);
        padFromLast(x.heldGain, count);
    }
};

// The recursion of the gain filter, y = (((partial - y two back) + tap 3) + y one back) + y one
// back, on the terms that gainFilterTerms prepared, with the filtered gain w = to float(y * 2^-31)
// of each sample and the gain meter. Steps 14-15.
struct GainFilterRecursion {
    __m128d boxcarOut1;
    __m128d boxcarOut2;
    __m128d inverse31;
    __m128 minGain;

    explicit GainFilterRecursion(const State& s)
        : boxcarOut1(_mm_set_sd(s.boxcarOut1)),
          boxcarOut2(_mm_set_sd(s.boxcarOut2)),
          inverse31(_mm_set1_pd(inverse2Pow31)),
          minGain(_mm_set_ss(s.minGain)) {}

    [[gnu::always_inline]] void step(std::int32_t j, Scratch& x) {
        __m128d filtered = _mm_sub_sd(_mm_load_sd(x.partialSum + j), boxcarOut2);
        filtered = _mm_add_sd(filtered, _mm_load_sd(x.oldestTap + j));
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
