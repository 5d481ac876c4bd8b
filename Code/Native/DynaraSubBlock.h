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
//    words from before the sub-block, and the guarded input is stored after the tap that shares
//    its word, as in the chain;
//  - a word written by a later pass is one the chain writes later than the earlier passes do.
#pragma once

#include "DynaraChain.h"
#include "DynaraProcessLayout.h"

#include <cstdint>

namespace DynaraChain {

enum class Layout { mono, stereoOneChannel, stereoTwoChannels };

inline constexpr std::int32_t maxSubBlock = 256;

// Per-sample values handed from one pass to the next.
struct Scratch {
    float guarded[maxSubBlock];       // x' of channel 0
    float guardedRight[maxSubBlock];  // x' of channel 1
    float level[maxSubBlock];         // a
    float delayed[maxSubBlock];       // channel 0's input of t samples ago
    float delayedRight[maxSubBlock];  // channel 1's input of t samples ago
    float levelerGain[maxSubBlock];   // gs
    float gate[maxSubBlock];          // gate factor
    float candidate[maxSubBlock];     // gain candidate T, then its windowed minimum
    float dither0[maxSubBlock];       // ditherValue0 of each sample
    float dither1[maxSubBlock];       // ditherValue1 of each sample
};

// A ring index one word further back (the position of the next sample), wrapped without a branch.
inline std::int32_t previousIndex(std::int32_t index, std::int32_t ringLength) {
    const std::int32_t back = index - 1;
    return back + (ringLength & -static_cast<std::int32_t>(back < 0));
}

inline std::int32_t nextIndex(std::int32_t index, std::int32_t ringLength) {
    const std::int32_t ahead = index + 1;
    return ahead - (ringLength & -static_cast<std::int32_t>(ahead >= ringLength));
}

// Pass 1: the guarded inputs, the level and the delayed samples, before anything is overwritten.
template <bool Guard, Layout L>
inline void gatherInputs(const Constants& c, std::int32_t start, std::int32_t count, const float*& inLeft,
                         std::int32_t strideLeft, const float*& inRight, std::int32_t strideRight, Scratch& x) {
    const std::int32_t N = c.ringLength;
    const float* const ring = c.ring;
    std::int32_t delayedAt = wrap(start + 3 * c.lookAhead, N);
    std::int32_t delayedRightAt = L == Layout::stereoTwoChannels ? wrap(start + 4 * c.lookAhead, N) : 0;
    for (std::int32_t j = 0; j < count; ++j) {
        const float left = guardedInput<Guard>(*inLeft);
        inLeft += strideLeft;
        x.guarded[j] = left;
        x.delayed[j] = ring[delayedAt];
        delayedAt = previousIndex(delayedAt, N);
        if constexpr (L == Layout::stereoTwoChannels) {
            const float right = guardedInput<Guard>(*inRight);
            inRight += strideRight;
            x.guardedRight[j] = right;
            x.level[j] = maxOf(absOf(left), absOf(right));
            x.delayedRight[j] = ring[delayedRightAt];
            delayedRightAt = previousIndex(delayedRightAt, N);
        } else {
            x.level[j] = absOf(left);
        }
    }
}

// Pass 2: envelope, leveler gain law and smoother, gate hold and factor, gain candidate, dither.
// The recursions are short; the divisions and conversions of one sample overlap the next samples.
template <bool Guard>
inline void levelAndCandidates(const Constants& c, State& s, std::int32_t count, Scratch& x) {
    float envelope = s.envelope;
    float levelerGain = s.levelerGain;
    float gateHold = s.gateHold;
    std::uint32_t seed = s.ditherSeed;
    for (std::int32_t j = 0; j < count; ++j) {
        const float a = x.level[j];
        float factor = a > envelope ? c.envAttack : c.envRelease;
        envelope = (envelope - a) * factor + a;

        const float target =
            c.levelerMuted ? 0.0f
                           : widenedToFloat(c.leveler / (static_cast<double>(envelope) * c.levelerComplement + c.leveler));
        factor = target > levelerGain ? c.levelerGainRelease : c.levelerGainAttack;
        levelerGain = (levelerGain - target) * factor + target;
        x.levelerGain[j] = levelerGain;
        const float level = a * levelerGain;

        gateHold = level > gateHold ? level : (gateHold - level) * c.gateRelease + level;
        float gate = c.gateOff ? 1.0f : minOf(1.0f, widenedToFloat(static_cast<double>(gateHold) * c.gateScale));
        if (Guard) gate = gate + guardOffset;
        x.gate[j] = gate;

        const double levelWide = level;
        x.candidate[j] = widenedToFloat(c.termAWeight / (c.kneeAComplement * levelWide + c.kneeA) +
                                        c.termBWeight / (levelWide * c.kneeBComplement + c.kneeB));

        const std::uint32_t r1 = seed * ditherMultiplier + 1u;
        const std::uint32_t r2 = r1 * ditherMultiplier + 1u;
        seed = r2;
        const float u1 =
            widenedToFloat(static_cast<double>(static_cast<float>(static_cast<std::int32_t>(r1))) * ditherScale);
        const float u2 =
            widenedToFloat(static_cast<double>(static_cast<float>(static_cast<std::int32_t>(r2))) * ditherScale);
        x.dither0[j] = u1 + u2;
        x.dither1[j] = u2 - u1;
    }
    s.envelope = envelope;
    s.levelerGain = levelerGain;
    s.gateHold = gateHold;
    s.ditherSeed = seed;
}

// Pass 3: the sliding minimum, one pyramid level at a time. At step 2^k every sample stores its
// running minimum at offset 2^k - 1 and takes the minimum with the value stored there 2^k samples
// earlier: in this sub-block's running minima, or in the ring for the first 2^k samples.
inline void slidingMinimum(const Constants& c, std::int32_t start, std::int32_t count, Scratch& x) {
    const std::int32_t N = c.ringLength;
    float* const ring = c.ring;
    float* const running = x.candidate;
    for (std::int32_t step = 1; step < c.lookAhead; step *= 2) {
        // Sample j writes at start - j + step - 1 and reads at start - j + 2 step - 1. Going from
        // the last sample down, running[j - step] still holds the value of the previous level.
        const std::int32_t last = count - 1;
        std::int32_t lastStart = start - last;
        if (lastStart < 0) lastStart += N;
        std::int32_t writeAt = wrap(lastStart + step - 1, N);
        std::int32_t readAt = wrap(lastStart + 2 * step - 1, N);
        std::int32_t j = last;
        for (; j >= step; --j) {
            const float current = running[j];
            ring[writeAt] = current;
            running[j] = minOf(current, running[j - step]);
            writeAt = nextIndex(writeAt, N);
            readAt = nextIndex(readAt, N);
        }
        for (; j >= 0; --j) {
            const float current = running[j];
            const float stored = ring[readAt];
            ring[writeAt] = current;
            running[j] = minOf(current, stored);
            writeAt = nextIndex(writeAt, N);
            readAt = nextIndex(readAt, N);
        }
    }
}

// The release-table index of a value already limited to the index scale from above.
inline std::int32_t tableIndex(float limited) {
    std::int32_t index = truncateToInt(limited);
    if (index >= highestTableIndex) index = highestTableIndex;
    if (index < 0) index = 0;
    return index;
}

// Pass 4: smoothed minimum, release-limited gain and the next release factor, quantised gain into
// the gain line, gain filter, gain meter, outputs with their meters, and the guarded inputs into
// their delay lines.
template <Layout L>
inline void gainAndOutputs(const Constants& c, State& s, std::int32_t start, std::int32_t count, const Scratch& x,
                           float*& outLeft, std::int32_t strideLeft, float*& outRight, std::int32_t strideRight) {
    const std::int32_t N = c.ringLength;
    const std::int32_t t = c.lookAhead;
    float* const ring = c.ring;
    const float* const tables = c.releaseTables;
    std::int32_t quantisedAt = wrap(start + t - 1, N);
    std::int32_t tap1 = wrap(quantisedAt + c.boxcarLength1, N);
    std::int32_t tap2 = wrap(tap1 + c.boxcarStep2, N);
    std::int32_t tap3 = wrap(tap2 + c.boxcarLength1, N);
    std::int32_t rightAt = wrap(tap3 + t, N);

    float smoothedMin = s.smoothedMin;
    float heldGain = s.heldGain;
    float releaseFactor = s.releaseFactor;
    double boxcarOut1 = s.boxcarOut1;
    double boxcarOut2 = s.boxcarOut2;
    float minGain = s.minGain;
    float peak0 = s.peak0;
    float peak1 = s.peak1;
    for (std::int32_t j = 0; j < count; ++j) {
        const float windowMin = x.candidate[j];
        const float factor = smoothedMin > windowMin ? c.minSmoothDown : c.minSmoothUp;
        smoothedMin = (smoothedMin - windowMin) * factor + windowMin;
        float gain = minOf(windowMin, smoothedMin);
        if (!(heldGain > gain)) gain = gain + releaseFactor * (heldGain - gain);
        heldGain = gain;

        const float index1 =
            widenedToFloat((2.0 * static_cast<double>(smoothedMin) - static_cast<double>(gain)) * c.indexScaleWide) +
            0.5f;
        const float index2 = c.indexScale * gain + 0.5f;
        releaseFactor = tables[tableIndex(minOf(index1, c.indexScale))] *
                        tables[DynaraExternal::releaseTableEntries + tableIndex(minOf(index2, c.indexScale))];

        const float quantised = widenedToFloat(floorOf(static_cast<double>(gain * x.gate[j]) * c.gainQuantScale));
        ring[quantisedAt] = quantised;
        const double filtered = static_cast<double>(quantised) - static_cast<double>(ring[tap1]) -
                                static_cast<double>(ring[tap2]) - boxcarOut2 + static_cast<double>(ring[tap3]) +
                                boxcarOut1 + boxcarOut1;
        boxcarOut2 = boxcarOut1;
        boxcarOut1 = filtered;
        const float filteredGain = widenedToFloat(filtered * inverse2Pow31);
        const float appliedGain = (x.levelerGain[j] * c.outputGain) * filteredGain;
        minGain = minOf(filteredGain, minGain);

        ring[tap3] = x.guarded[j];
        const float left = outputSample(c, x.delayed[j], appliedGain, x.dither0[j]);
        peak0 = maxOf(peak0, absOf(left));
        *outLeft = left;
        outLeft += strideLeft;
        if constexpr (L == Layout::stereoTwoChannels) {
            ring[rightAt] = x.guardedRight[j];
            const float right = outputSample(c, x.delayedRight[j], appliedGain, x.dither1[j]);
            peak1 = maxOf(peak1, absOf(right));
            *outRight = right;
            outRight += strideRight;
            rightAt = previousIndex(rightAt, N);
        }
        quantisedAt = previousIndex(quantisedAt, N);
        tap1 = previousIndex(tap1, N);
        tap2 = previousIndex(tap2, N);
        tap3 = previousIndex(tap3, N);
    }
    s.smoothedMin = smoothedMin;
    s.heldGain = heldGain;
    s.releaseFactor = releaseFactor;
    s.boxcarOut1 = boxcarOut1;
    s.boxcarOut2 = boxcarOut2;
    s.minGain = minGain;
    s.peak0 = peak0;
    s.peak1 = peak1;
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
        levelAndCandidates<Guard>(c, s, count, x);
        slidingMinimum(c, start, count, x);
        gainAndOutputs<L>(c, s, start, count, x, outLeft, strideOutLeft, outRight, strideOutRight);
        start -= count;
        if (start < 0) start += N;
        done += count;
    }
    s.ringPos = start;
}

}  // namespace DynaraChain
