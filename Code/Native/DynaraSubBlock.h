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
// The front of the chain (envelope, leveler, gate hold, gain candidates) depends on the inputs
// alone, the back (held gain, gain filter, outputs) on the windowed minimum. Their recursions are
// short and wait on their own latency, so the front of the next sub-block runs in the same loops
// as the back of the current one: two independent chains that the processor overlaps. They share
// no state word and no ring word; the next sub-block's delayed samples and pyramid follow once the
// current one has stored its inputs.
//
// The chain's steps, numbered as in its plain reading (reference/DynaraPlainChain.cpp), and the
// passes and recursions that perform them:
//   1      guarded input, level                gatherInputs
//   2      envelope                            EnvelopeRecursion
//   3      leveler gain law                    LevelerGainLaw (in levelerGainLaw, envelopeThenLeveler)
//   4-6    leveler smoother, levelled level,   LevelerRecursion
//          gate peak hold
//   7-8    gate factor, gain candidate         gateAndCandidates
//   9      sliding minimum                     slidingMinimum
//   10-12  smoothed minimum, release limit,    HeldGainRecursion (ReleaseIndices, also in firstUnsaturated)
//          next release factor
//   13     quantised gain                      quantisedGains, storeQuantisedGains
//   14     gain filter                         gainTaps, gainFilterTerms, GainFilterRecursion
//   15     filtered gain, gain meter, H        GainFilterRecursion, appliedGains (in gainsAndOutputs)
//   16     dither                              EnvelopeRecursion (integers), ditherValues
//   17     guarded input into its delay line   outputsAndDelayLines
//   18     delayed input                       gatherDelayed
//   19-20  output, peak meter, write           outputSamples (in gainsAndOutputs), outputsAndDelayLines
#pragma once

#include "DynaraChain.h"
#include "DynaraPackedPasses.h"
#include "DynaraProcessLayout.h"
#include "DynaraRecursions.h"
#include "DynaraScratch.h"

#include <cstdint>

namespace DynaraChain {
inline namespace DYNARA_CHAIN_BUILD {

// Runs first(j) for j below count and second(j) for j below nextCount, the two side by side in
// one loop as far as both go: two independent recursions that the processor overlaps. Beside them,
// one group of four behind, trailing(j) does the packed work of the group of four from sample j
// that the recursions have just finished, while they wait on their latency. Answers how far the
// trailing work went: every group below that number is done, the rest is the caller's.
template <typename First, typename Second, typename Trailing>
[[gnu::always_inline]] inline std::int32_t sideBySide(std::int32_t count, First first, std::int32_t nextCount,
                                                      Second second, Trailing trailing) {
    const std::int32_t common = count < nextCount ? count : nextCount;
    std::int32_t j = 0;
    for (; j + 4 <= common; j += 4) {
        first(j);
        second(j);
        first(j + 1);
        second(j + 1);
        first(j + 2);
        second(j + 2);
        first(j + 3);
        second(j + 3);
        if (j >= 4) trailing(j - 4);
    }
    for (; j < common; ++j) {
        first(j);
        second(j);
    }
    for (; j < count; ++j) first(j);
    for (; j < nextCount; ++j) second(j);
    return common >= 8 ? (common / 4 - 1) * 4 : 0;
}

// The held gain of the current sub-block beside the envelope of the next, with the quantised gains
// of the current and the leveler gain law of the next trailing them. Either count may be 0. Steps
// 10-13, and 2-3 and 16 of the next sub-block; the last sub-block's twin is heldGainWithGainFilter.
[[gnu::noinline]] inline void heldGainBesideEnvelope(const Constants& c, State& s, std::int32_t count, Scratch& current,
                                                     std::int32_t nextCount, Scratch& next) {
    HeldGainRecursion held(c, s, count);
    EnvelopeRecursion envelope(c, s);
    const auto envelopeStep = [&](std::int32_t j) __attribute__((always_inline)) { envelope.step(j, next); };
    const auto trailing = [&](std::int32_t j) __attribute__((always_inline)) {
        quantisedGains(c, j, j + 4, current);
        levelerGainLaw(c, j, j + 4, next);
    };
    std::int32_t quantisedFrom = 0;
    std::int32_t lawFrom = 0;
    if (count > 0 && held.startsSaturated()) {
        // Most of the time both release-table indices sit at the top entries and the release
        // factor stays what they give. The steps assume so, and the check after them takes the
        // recursion up exactly where that failed; the quantised gains are then all made again.
        lawFrom = quantisedFrom = sideBySide(
            count, [&](std::int32_t j) __attribute__((always_inline)) { held.stepAssumingSaturated(j, current); },
            nextCount, envelopeStep, trailing);
        if (held.redoFromUnsaturated(c, count, current)) quantisedFrom = 0;
    } else {
        lawFrom = quantisedFrom = sideBySide(
            count, [&](std::int32_t j) __attribute__((always_inline)) { held.step(j, current); }, nextCount,
            envelopeStep, trailing);
    }
    if (count > 0) {
        held.finish(s, count, current);
        quantisedGains(c, quantisedFrom, paddedCount(count), current);
    }
    if (nextCount > 0) {
        envelope.finish(s, nextCount, next);
        levelerGainLaw(c, lawFrom, paddedCount(nextCount), next);
    }
}

// The gain filter of the current sub-block (starting at ring position start) beside the leveler
// and gate hold of the next, with the applied gains and the output samples of the current trailing
// them. Either count may be 0. Steps 13-15 and 19, and 4-6 of the next sub-block; the last
// sub-block's twin is heldGainWithGainFilter.
template <Layout L>
[[gnu::noinline]] inline void gainFilterBesideLeveler(const Constants& c, State& s, std::int32_t start,
                                                      std::int32_t count, Scratch& current, std::int32_t nextCount,
                                                      Scratch& next) {
    if (count > 0) gainFilterTerms(gainTaps(c, start, count, current), count, current);
    GainFilterRecursion filter(s);
    LevelerRecursion leveler(c, s);
    const std::int32_t outputsFrom = sideBySide(
        count, [&](std::int32_t j) __attribute__((always_inline)) { filter.step(j, current); },
        nextCount, [&](std::int32_t j) __attribute__((always_inline)) { leveler.step(j, next); },
        [&](std::int32_t j) __attribute__((always_inline)) { gainsAndOutputs<L>(c, j, j + 4, current); });
    if (count > 0) {
        filter.finish(s, count, current);
        gainsAndOutputs<L>(c, outputsFrom, paddedCount(count), current);
    }
    if (nextCount > 0) leveler.finish(s, nextCount, next);
}

// The held gain and the gain filter of a sub-block with no next one beside it: the quantised
// gains, the filter terms and the filter recursion with the filtered gains and the gain meter
// trail the held gain group by group (one, two and three groups of four behind), so that the two
// recursions overlap. The trailing passes read only values stored groups before. If the release
// factor turns out not to have stayed saturated, the held gain is taken up exactly where it
// failed and everything after it is done again in order. Up to the gain line's size. Steps 10-15;
// the same steps run apart in heldGainBesideEnvelope and gainFilterBesideLeveler.
[[gnu::noinline]] inline void heldGainWithGainFilter(const Constants& c, State& s, std::int32_t start,
                                                     std::int32_t count, Scratch& x) {
    const GainTaps taps = gainLineBefore(c, start, x);
    HeldGainRecursion held(c, s, count);
    GainFilterRecursion filter(s);
    std::int32_t quantisedFrom = 0;
    std::int32_t termsFrom = 0;
    std::int32_t filteredFrom = 0;
    if (held.startsSaturated()) {
        const std::int32_t groups = count / 4;
        for (std::int32_t g = 0; g < groups; ++g) {
            const std::int32_t j = 4 * g;
            held.stepAssumingSaturated(j, x);
            held.stepAssumingSaturated(j + 1, x);
            held.stepAssumingSaturated(j + 2, x);
            held.stepAssumingSaturated(j + 3, x);
            if (g >= 1) {
                quantisedGains(c, j - 4, j, x);
                quantisedFrom = j;
            }
            if (g >= 2) {
                gainFilterTerms(taps, j - 8, j - 4, x);
                termsFrom = j - 4;
            }
            if (g >= 3) {
                filter.step(j - 12, x);
                filter.step(j - 11, x);
                filter.step(j - 10, x);
                filter.step(j - 9, x);
                filteredFrom = j - 8;
            }
        }
        for (std::int32_t j = 4 * groups; j < count; ++j) held.stepAssumingSaturated(j, x);
        if (held.redoFromUnsaturated(c, count, x)) {
            quantisedFrom = termsFrom = filteredFrom = 0;
            filter = GainFilterRecursion(s);
        }
    } else {
        for (std::int32_t j = 0; j < count; ++j) held.step(j, x);
    }
    held.finish(s, count, x);
    quantisedGains(c, quantisedFrom, paddedCount(count), x);
    gainFilterTerms(taps, termsFrom, paddedCount(count), x);
    for (std::int32_t j = filteredFrom; j < count; ++j) filter.step(j, x);
    storeQuantisedGains(c, start, count, x);
    filter.finish(s, count, x);
}

// The envelope, the leveler gain law and the leveler with gate hold of one sub-block in one loop:
// the leveler runs a few samples behind the envelope, so that the division of the gain law
// between them is done by the time its result is needed. Steps 2-6 and 16.
[[gnu::noinline]] inline void envelopeThenLeveler(const Constants& c, State& s, std::int32_t count, Scratch& x) {
    constexpr std::int32_t lag = 4;
    EnvelopeRecursion envelope(c, s);
    LevelerRecursion leveler(c, s);
    const LevelerGainLaw<LowFloat> law(c);
    const auto envelopeAndLaw = [&](std::int32_t j) __attribute__((always_inline)) {
        envelope.step(j, x);
        _mm_store_ss(x.lawGain + j, law({envelope.envelope}));
    };
    std::int32_t j = 0;
    for (; j < count && j < lag; ++j) envelopeAndLaw(j);
    for (; j < count; ++j) {
        envelopeAndLaw(j);
        leveler.step(j - lag, x);
    }
    for (j = count > lag ? count - lag : 0; j < count; ++j) leveler.step(j, x);
    envelope.finish(s, count, x);
    leveler.finish(s, count, x);
}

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
    const auto countAfter = [&](std::int32_t done) {
        return sampleCount - done < subBlock ? sampleCount - done : subBlock;
    };

    Scratch scratch[2];
    Scratch* current = &scratch[0];
    Scratch* next = &scratch[1];

    // The whole front of the first sub-block: steps 1-9 and 16 (18 before the pyramid reuses its words).
    std::int32_t start = s.ringPos;
    std::int32_t count = countAfter(0);
    gatherInputs<Guard, L>(count, inLeft, strideInLeft, inRight, strideInRight, *current);
    envelopeThenLeveler(c, s, count, *current);
    gateAndCandidates<Guard>(c, count, *current);
    ditherValues(count, *current);
    gatherDelayed<L>(c, start, count, *current);
    slidingMinimum(c, start, count, *current);

    for (std::int32_t done = 0;;) {
        const std::int32_t nextCount = countAfter(done + count);  // 0 after the last sub-block
        if (nextCount > 0) gatherInputs<Guard, L>(nextCount, inLeft, strideInLeft, inRight, strideInRight, *next);

        if (nextCount == 0 && c.lookAhead <= maxGainLineLookAhead) {
            // The last sub-block has no front beside it: its held gain and gain filter overlap.
            heldGainWithGainFilter(c, s, start, count, *current);
            gainsAndOutputs<L>(c, 0, paddedCount(count), *current);
        } else {
            heldGainBesideEnvelope(c, s, count, *current, nextCount, *next);
            gainFilterBesideLeveler<L>(c, s, start, count, *current, nextCount, *next);
        }
        outputsAndDelayLines<L>(c, s, start, count, *current, outLeft, strideOutLeft, outRight, strideOutRight);
        done += count;
        start -= count;
        if (start < 0) start += N;
        if (nextCount == 0) break;

        gateAndCandidates<Guard>(c, nextCount, *next);
        ditherValues(nextCount, *next);
        gatherDelayed<L>(c, start, nextCount, *next);
        slidingMinimum(c, start, nextCount, *next);
        Scratch* const finished = current;
        current = next;
        next = finished;
        count = nextCount;
    }
    s.ringPos = start;
}

}  // namespace DYNARA_CHAIN_BUILD
}  // namespace DynaraChain
