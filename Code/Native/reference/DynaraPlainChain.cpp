// The plain reading of the chain: the per-call values, then for every sample the steps 1 to 20 in
// their written order, one after the other, with the state words held in locals for the call.
#include "DynaraPlainChain.h"

#include <cmath>
#include <cstring>
#include <emmintrin.h>

namespace DynaraPlain {
namespace {

// Next to samples above about 1e-22 this vanishes in rounding, yet it is still a normal float, so
// a silent input turns into a tiny non-zero value rather than 0.
constexpr float kGuard = 1e-30f;
constexpr double kInv31 = 0x1p-31;
constexpr std::uint32_t kDitherMultiplier = 0x9E3779u;
constexpr double kDitherScale = 2.3283064365385e-10;

// The blocks are arrays of 32-bit words that hold floats, integers and doubles side by side;
// memcpy takes over the bit pattern without a numeric conversion and without breaking the aliasing
// rules.
float wordFloat(const std::uint32_t* words, int index) {
    float value;
    std::memcpy(&value, &words[index], 4);
    return value;
}
std::int32_t wordInt(const std::uint32_t* words, int index) {
    std::int32_t value;
    std::memcpy(&value, &words[index], 4);
    return value;
}
// A double fills the words index and index + 1. The copy also works where that pair is not aligned
// to 8 bytes.
double wordDouble(const std::uint32_t* words, int index) {
    double value;
    std::memcpy(&value, &words[index], 8);
    return value;
}
void setFloat(std::uint32_t* words, int index, float value) { std::memcpy(&words[index], &value, 4); }
void setInt(std::uint32_t* words, int index, std::int32_t value) { std::memcpy(&words[index], &value, 4); }
void setDouble(std::uint32_t* words, int index, double value) { std::memcpy(&words[index], &value, 8); }

// min yields x when x < y, else y; max yields x when x > y, else y.
float fmin2(float x, float y) { return x < y ? x : y; }
// In both helpers a comparison with NaN is false and gives the second operand, so the order of
// arguments at a call decides whether a NaN is dropped or passed on.
float fmax2(float x, float y) { return x > y ? x : y; }

// Truncation toward zero as the processor converts: out of range and NaN give the most negative int.
std::int32_t truncated(float x) { return _mm_cvttss_si32(_mm_set_ss(x)); }

// The most negative int that truncated gives for NaN or out-of-range input ends at 0 here, so a
// table index stays within 0 to 255 whatever the gains are.
std::int32_t limitedIndex(std::int32_t index) {
    if (index >= 255) index = 255;
    if (index < 0) index = 0;
    return index;
}

// The per-call values.
struct PerCall {
    float envAttack, envRelease, levelerGainRelease, levelerGainAttack, gateRelease, gateScale;
    float minSmoothDown, minSmoothUp, outputGainMantissa, ditherAmplitude, dryMix;
    float G, Sf;
    // Which values are double and which are float is part of the result: changing a type moves a
    // rounding step and with it the last bits of the output.
    double dryD, k, k1, gateK, a0, a1, b0, b1, wA, wB, Sd, qK;
    std::int32_t t, N, d1, d2;
    float* B;
    const float* R;
};

PerCall perCall(const DynaraCoefBlock* coefs, const ExternalBufferRef* externals) {
    const std::uint32_t* w = coefs->words;
    PerCall c;
    c.envAttack = wordFloat(w, DynaraCoef::envAttack);
    c.envRelease = wordFloat(w, DynaraCoef::envRelease);
    c.levelerGainRelease = wordFloat(w, DynaraCoef::levelerGainRelease);
    c.levelerGainAttack = wordFloat(w, DynaraCoef::levelerGainAttack);
    c.gateRelease = wordFloat(w, DynaraCoef::gateRelease);
    c.gateScale = wordFloat(w, DynaraCoef::gateScale);
    c.minSmoothDown = wordFloat(w, DynaraCoef::minSmoothDown);
    c.minSmoothUp = wordFloat(w, DynaraCoef::minSmoothUp);
    c.outputGainMantissa = wordFloat(w, DynaraCoef::outputGainMantissa);
    c.ditherAmplitude = wordFloat(w, DynaraCoef::ditherAmplitude);
    c.dryMix = wordFloat(w, DynaraCoef::dryMix);

    // The mask keeps the shift within 0 to 31, where it is defined for 32 bits. Shift 3 with
    // mantissa 0.75 gives G = 8 * 0.75 = 6.
    const std::uint32_t shift = static_cast<std::uint32_t>(wordInt(w, DynaraCoef::outputGainShift)) & 31u;
    const std::int32_t power = static_cast<std::int32_t>(1u << shift);
    c.G = static_cast<float>(power) * c.outputGainMantissa;
    // The subtraction is done in float and only then widened. In outputOf the result weighs the
    // processed signal and the dither, while dryMix itself weighs the delayed input.
    const float dry = 1.0f - c.dryMix;
    c.dryD = dry;
    c.k = wordFloat(w, DynaraCoef::levelerThreshold);
    // The gain law k / (envelope * k1 + k) runs from 1 at envelope 0 down to k at envelope 1; k =
    // 0.25 and envelope 0.5 give 0.25 / 0.625 = 0.4. The chain tests k = 0 apart, because a silent
    // envelope would make it 0 / 0.
    c.k1 = 1.0 - c.k;
    c.gateK = static_cast<double>(c.gateScale) * 65536.0;
    c.a0 = wordFloat(w, DynaraCoef::kneeA);
    c.a1 = 1.0 - c.a0;
    c.b0 = wordFloat(w, DynaraCoef::kneeB);
    c.b1 = 1.0 - c.b0;
    c.wA = wordFloat(w, DynaraCoef::termAWeight);
    c.wB = wordFloat(w, DynaraCoef::termBWeight);
    c.Sf = static_cast<float>(wordInt(w, DynaraCoef::releaseIndexScale));
    // The same scale in double: the first release index is computed in double, the second in
    // float.
    c.Sd = c.Sf;
    c.qK = static_cast<double>(wordFloat(w, DynaraCoef::gainQuantScale)) * 2147483648.0;
    c.t = wordInt(w, DynaraCoef::lookAhead);
    c.N = wordInt(w, DynaraCoef::ringLength);
    c.d1 = wordInt(w, DynaraCoef::boxcarLength1);
    c.d2 = wordInt(w, DynaraCoef::boxcarStep2);
    // B is the ring of N words and keeps its contents between calls, so it belongs to the state
    // words and has to be kept or cleared together with them. R is read up to index 511, as two
    // tables of 256 entries.
    c.B = static_cast<float*>(externals[0].data);
    c.R = static_cast<const float*>(externals[1].data);
    return c;
}

// The state words, loaded at the start of a call and stored at its end.
struct Words {
    std::uint32_t ditherSeed;
    float ditherValue0, ditherValue1, envelope, levelerGain, gateHold, smoothedMin, releaseFactor, heldGain;
    // These meters carry on from the stored values, so they accumulate over calls until the caller
    // sets the words anew.
    float minGain, peak0, peak1;
    // The last two outputs of the gain filter, boxcarOut2 being the older one.
    double boxcarOut2, boxcarOut1;
    std::int32_t ringPos;
};

Words load(const DynaraStateBlock* states, bool stereo) {
    const std::uint32_t* s = states->words;
    Words v;
    v.ditherSeed = s[DynaraState::ditherSeed];
    v.ditherValue0 = wordFloat(s, DynaraState::ditherValue0);
    v.ditherValue1 = wordFloat(s, DynaraState::ditherValue1);
    v.envelope = wordFloat(s, DynaraState::envelope);
    v.levelerGain = wordFloat(s, DynaraState::levelerGain);
    v.ringPos = wordInt(s, DynaraState::ringPos);
    v.gateHold = wordFloat(s, DynaraState::gateHold);
    v.smoothedMin = wordFloat(s, DynaraState::smoothedMin);
    v.releaseFactor = wordFloat(s, DynaraState::releaseFactor);
    v.heldGain = wordFloat(s, DynaraState::heldGain);
    v.boxcarOut2 = wordDouble(s, DynaraState::boxcarOut2);
    v.boxcarOut1 = wordDouble(s, DynaraState::boxcarOut1);
    v.minGain = wordFloat(s, DynaraState::minGain);
    v.peak0 = wordFloat(s, DynaraState::peak0);
    // A mono call neither reads nor writes the word of the second peak meter; store skips it in
    // the same way.
    v.peak1 = stereo ? wordFloat(s, DynaraState::peak1) : 0.0f;
    return v;
}

void store(const Words& v, DynaraStateBlock* states, bool stereo) {
    std::uint32_t* s = states->words;
    s[DynaraState::ditherSeed] = v.ditherSeed;
    setFloat(s, DynaraState::ditherValue0, v.ditherValue0);
    setFloat(s, DynaraState::ditherValue1, v.ditherValue1);
    setFloat(s, DynaraState::envelope, v.envelope);
    setFloat(s, DynaraState::levelerGain, v.levelerGain);
    setInt(s, DynaraState::ringPos, v.ringPos);
    setFloat(s, DynaraState::gateHold, v.gateHold);
    setFloat(s, DynaraState::smoothedMin, v.smoothedMin);
    setFloat(s, DynaraState::releaseFactor, v.releaseFactor);
    setFloat(s, DynaraState::heldGain, v.heldGain);
    setDouble(s, DynaraState::boxcarOut2, v.boxcarOut2);
    setDouble(s, DynaraState::boxcarOut1, v.boxcarOut1);
    setFloat(s, DynaraState::minGain, v.minGain);
    setFloat(s, DynaraState::peak0, v.peak0);
    if (stereo) setFloat(s, DynaraState::peak1, v.peak1);
}

// Subtracts N at most once, so i must be below 2N, which holds while p is in the ring and no
// single step exceeds N.
std::int32_t wrap(std::int32_t i, std::int32_t N) { return i >= N ? i - N : i; }

// Step 1: the guarded input; a non-finite sample counts as silence.
template <bool Guard>
float guarded(float x) {
    // This has to come before the recursions: a NaN that reached the envelope or the gain filter
    // would stay in their state for good.
    if (!std::isfinite(x)) x = 0.0f;
    return Guard ? x + kGuard : x;
}

// Steps 2 to 16 for the level a: returns H and leaves p at p3.
template <bool Guard>
float chain(const PerCall& c, Words& v, std::int32_t& p, float a) {
    // 2. envelope
    float f = a > v.envelope ? c.envAttack : c.envRelease;
    // f is the share of the old distance that is kept: 1 freezes the value, 0 jumps to the target.
    // Envelope 0.5, level 1.0 and f = 0.9 give -0.5 * 0.9 + 1.0 = 0.55. Steps 4, 6 and 10 use the
    // same form.
    v.envelope = (v.envelope - a) * f + a;
    // 3. leveler gain law (a muted leveler gives 0)
    const float g1 = c.k == 0.0 ? 0.0f : static_cast<float>(c.k / (static_cast<double>(v.envelope) * c.k1 + c.k));
    // 4. leveler gain smoother
    f = g1 > v.levelerGain ? c.levelerGainRelease : c.levelerGainAttack;
    v.levelerGain = (v.levelerGain - g1) * f + g1;
    const float gs = v.levelerGain;
    // 5. levelled level
    const float L = a * gs;
    // 6. gate peak hold
    if (L > v.gateHold) {
        // A louder level is taken over at once; only the fall is smoothed.
        v.gateHold = L;
    } else {
        v.gateHold = (v.gateHold - L) * c.gateRelease + L;
    }
    // 7. gate factor
    float gate;
    // A negative scale turns the gate off. A scale of 0 does not: it makes the factor 0 and so
    // closes the gate.
    if (c.gateScale < 0.0f) {
        gate = 1.0f;
    } else {
        // The factor grows in proportion to the held peak and reaches 1 at 1 / gateK. With gateK =
        // 4096 a peak of 1/8192 gives 0.5.
        gate = fmin2(1.0f, static_cast<float>(static_cast<double>(v.gateHold) * c.gateK));
    }
    if (Guard) gate = gate + kGuard;
    // 8. gain candidate
    const double Lw = L;
    // The curve takes the levelled level, not the input level. It gives wA / a0 + wB / b0 at level
    // 0 and wA + wB at level 1.
    float T = static_cast<float>(c.wA / (c.a1 * Lw + c.a0) + c.wB / (Lw * c.b1 + c.b0));
    // 9. sliding minimum
    if (c.t > 1) {
        // Each round doubles the window: it stores the minimum so far, then joins it with the one
        // that the same level stored step samples ago, which the backward drift of the ring has
        // brought to the new position. For t = 8 the steps 1, 2 and 4 give minima over 2, 4 and 8
        // samples, and p ends 7 words on, at t - 1. With t = 1 the candidate passes unchanged.
        std::int32_t step = 1;
        do {
            c.B[p] = T;
            p = wrap(p + step, c.N);
            T = fmin2(T, c.B[p]);
            step = step * 2;
        } while (!(step >= c.t));
    }
    v.ringPos = p;
    // 10. smoothed minimum
    f = v.smoothedMin > T ? c.minSmoothDown : c.minSmoothUp;
    v.smoothedMin = (v.smoothedMin - T) * f + T;
    const float sm = v.smoothedMin;
    // 11. release limit
    float held = fmin2(T, sm);
    // A lower target is taken at once, a higher one approached by the release factor of the
    // previous sample, as step 12 renews it only afterwards. From 0.5 towards 1.0 with factor 0.9
    // the gain becomes 0.55.
    if (!(v.heldGain > held)) held = held + v.releaseFactor * (v.heldGain - held);
    v.heldGain = held;
    // 12. next release factor
    float i1f = static_cast<float>((2.0 * static_cast<double>(sm) - static_cast<double>(held)) * c.Sd) + 0.5f;
    // The 0.5 added before truncation rounds to the nearest index. With Sf = 255, sm = 0.5 and
    // held = 0.4 the indices are 153 and 102, so the factor is R[153] * R[358]. As first operand
    // of fmin2, a NaN index becomes Sf.
    i1f = fmin2(i1f, c.Sf);
    float i2f = c.Sf * held + 0.5f;
    i2f = fmin2(i2f, c.Sf);
    const std::int32_t i1 = limitedIndex(truncated(i1f));
    const std::int32_t i2 = limitedIndex(truncated(i2f));
    v.releaseFactor = c.R[i1] * c.R[256 + i2];
    // 13. quantised gain
    const float q = static_cast<float>(std::floor(static_cast<double>(held * gate) * c.qK));
    // Overwrites the word that the last round of the sliding minimum has just read, so the store
    // must stay behind that loop.
    c.B[p] = q;
    // 14. gain filter
    const std::int32_t p1 = wrap(p + c.d1, c.N);
    // Quantised gains age by one word per sample too, so p1, p2 and p3 find those from d1, d1 + d2
    // and 2 * d1 + d2 samples ago. With the two earlier outputs this equals two running sums in
    // series, over d1 and d1 + d2 samples. For d1 = 2 and d2 = 1 a single q of 1 gives y = 1, 2,
    // 2, 1 and then 0.
    const std::int32_t p2 = wrap(p1 + c.d2, c.N);
    const std::int32_t p3 = wrap(p2 + c.d1, c.N);
    // q is a whole number after the floor, so these sums are exact in double while they stay below
    // 2^53. That matters because the recursion has no decay: a rounding error, or outputs that do
    // not match the gains in the ring, would never fade.
    double y = static_cast<double>(q);
    y = y - static_cast<double>(c.B[p1]);
    y = y - static_cast<double>(c.B[p2]);
    y = y - v.boxcarOut2;
    y = y + static_cast<double>(c.B[p3]);
    y = y + v.boxcarOut1;
    y = y + v.boxcarOut1;
    // The older output must be replaced first, while boxcarOut1 still holds the previous one.
    v.boxcarOut2 = v.boxcarOut1;
    v.boxcarOut1 = y;
    // The filter has now read the word at p3, so the caller may store the guarded input there.
    p = p3;
    v.ringPos = p;
    // 15. filtered gain
    const float wg = static_cast<float>(y * kInv31);
    // The leveler gain is multiplied by G first and by wg second; another grouping would round
    // differently.
    const float gsG = gs * c.G;
    const float H = gsG * wg;
    // The meter follows the filtered gain alone, without the leveler gain and G.
    v.minGain = fmin2(wg, v.minGain);
    // 16. dither
    const std::uint32_t r1 = v.ditherSeed * kDitherMultiplier + 1u;
    const std::uint32_t r2 = r1 * kDitherMultiplier + 1u;
    // The seed advances by two draws per sample, with the product wrapping modulo 2^32. The added
    // 1 keeps a seed of 0 from staying 0.
    v.ditherSeed = r2;
    const float u1 =
        static_cast<float>(static_cast<double>(static_cast<float>(static_cast<std::int32_t>(r1))) * kDitherScale);
    // Read as a signed integer and scaled, each draw lies between about -0.5 and 0.5. The detour
    // through float rounds to 24 bits and is part of the exact result.
    const float u2 =
        static_cast<float>(static_cast<double>(static_cast<float>(static_cast<std::int32_t>(r2))) * kDitherScale);
    v.ditherValue0 = u1 + u2;
    // The sum and the difference of the same two draws give each channel its own dither, both
    // within about -1 to 1.
    v.ditherValue1 = u2 - u1;
    return H;
}

// Step 19's expression for one channel.
float outputOf(const PerCall& c, float d, float H, float dither) {
    // The three products are rounded in float and only the sums run in double.
    const double dry = static_cast<double>(c.dryMix * d);
    const double ditherPart = static_cast<double>(dither * c.ditherAmplitude);
    const double wet = static_cast<double>(d * H);
    return static_cast<float>(dry + (ditherPart + wet) * c.dryD);
}

template <bool Guard>
void mono(const ProcessChannelDesc* inputs, std::int32_t channelCount, std::int32_t sampleCount,
          const ProcessChannelDesc* outputs, std::int32_t* processed, const DynaraCoefBlock* coefs,
          DynaraStateBlock* states, const ExternalBufferRef* externals) {
    *processed = sampleCount;
    // The sample count has already been reported at this point; outputs and state stay untouched.
    if (channelCount != 1) return;
    if (sampleCount <= 0) return;
    const PerCall c = perCall(coefs, externals);
    Words v = load(states, false);
    std::int32_t p = v.ringPos;
    const float* in = inputs[0].samples;
    float* out = outputs[0].samples;
    for (std::int32_t n = 0; n < sampleCount; ++n) {
        // 1. the guarded input and its level; 2.-16. the chain
        const float x = guarded<Guard>(*in);
        const float a = std::fabs(x);
        const float H = chain<Guard>(c, v, p, a);
        // 17. store the guarded input; 18. delayed input
        c.B[p] = x;
        // The input went in at offset 2t and is read at 3t, so it comes out t samples later. With
        // N = 3t + 1 the position ends one word before the sample's start, which ages every word
        // by one.
        p = wrap(p + c.t, c.N);
        v.ringPos = p;
        const float d = c.B[p];
        // 19. output and meter; 20. write
        const float o = outputOf(c, d, H, v.ditherValue0);
        v.peak0 = fmax2(v.peak0, std::fabs(o));
        *out = o;
        in += inputs[0].stride;
        out += outputs[0].stride;
    }
    store(v, states, false);
}

template <bool Guard>
void stereo(const ProcessChannelDesc* inputs, std::int32_t channelCount, std::int32_t sampleCount,
            const ProcessChannelDesc* outputs, std::int32_t* processed, const DynaraCoefBlock* coefs,
            DynaraStateBlock* states, const ExternalBufferRef* externals) {
    *processed = sampleCount;
    if (sampleCount <= 0) return;
    const PerCall c = perCall(coefs, externals);
    Words v = load(states, true);
    std::int32_t p = v.ringPos;
    if (channelCount == 1) {
        const float* in = inputs[0].samples;
        float* out = outputs[0].samples;
        for (std::int32_t n = 0; n < sampleCount; ++n) {
            // 1.-16. as in the mono chain
            const float x = guarded<Guard>(*in);
            const float H = chain<Guard>(c, v, p, std::fabs(x));
            // 17.-18. the delay line; 19.-20. output and meter
            c.B[p] = x;
            p = wrap(p + c.t, c.N);
            v.ringPos = p;
            const float d = c.B[p];
            const float o = outputOf(c, d, H, v.ditherValue0);
            v.peak0 = fmax2(v.peak0, std::fabs(o));
            *out = o;
            // over channel 1's delay line
            p = wrap(p + c.t, c.N);
            // The extra step ends the sample at offset 4t, which for N = 4t + 1 is again one word
            // before its start. Without it the ages of all ring words would be wrong.
            v.ringPos = p;
            in += inputs[0].stride;
            out += outputs[0].stride;
        }
    } else {
        const float* inL = inputs[0].samples;
        const float* inR = inputs[1].samples;
        float* outL = outputs[0].samples;
        float* outR = outputs[1].samples;
        for (std::int32_t n = 0; n < sampleCount; ++n) {
            // 1. guards and the louder level
            const float xL = guarded<Guard>(*inL);
            const float xR = guarded<Guard>(*inR);
            // Both channels share this level and therefore one gain, so the balance between left
            // and right is kept.
            const float a = fmax2(std::fabs(xL), std::fabs(xR));
            // 2.-16. the shared chain
            const float H = chain<Guard>(c, v, p, a);
            // 17.-18. the two delay lines, left then right
            c.B[p] = xL;
            p = wrap(p + c.t, c.N);
            v.ringPos = p;
            const float dL = c.B[p];
            // The right input takes the word from which dL was just read, so the read must come
            // first. It is read back t samples later at offset 4t.
            c.B[p] = xR;
            p = wrap(p + c.t, c.N);
            v.ringPos = p;
            const float dR = c.B[p];
            // 19.-20. outputs and meters
            const float oL = outputOf(c, dL, H, v.ditherValue0);
            const float oR = outputOf(c, dR, H, v.ditherValue1);
            v.peak0 = fmax2(v.peak0, std::fabs(oL));
            v.peak1 = fmax2(v.peak1, std::fabs(oR));
            *outL = oL;
            *outR = oR;
            inL += inputs[0].stride;
            inR += inputs[1].stride;
            outL += outputs[0].stride;
            outR += outputs[1].stride;
        }
    }
    store(v, states, true);
}

}  // namespace

void processMono(bool inputGuard, const ProcessChannelDesc* inputs, std::int32_t channelCount, std::int32_t sampleCount,
                 const ProcessChannelDesc* outputs, std::uint32_t /*reserved*/, std::int32_t* processed,
                 const DynaraCoefBlock* coefs, DynaraStateBlock* states, const ExternalBufferRef* externals) {
    // The flag picks a template instance once per call, so the sample loop does not test it.
    if (inputGuard) {
        mono<true>(inputs, channelCount, sampleCount, outputs, processed, coefs, states, externals);
    } else {
        mono<false>(inputs, channelCount, sampleCount, outputs, processed, coefs, states, externals);
    }
}

void processStereo(bool inputGuard, const ProcessChannelDesc* inputs, std::int32_t channelCount,
                   std::int32_t sampleCount, const ProcessChannelDesc* outputs, std::uint32_t /*reserved*/,
                   std::int32_t* processed, const DynaraCoefBlock* coefs, DynaraStateBlock* states,
                   const ExternalBufferRef* externals) {
    if (inputGuard) {
        stereo<true>(inputs, channelCount, sampleCount, outputs, processed, coefs, states, externals);
    } else {
        stereo<false>(inputs, channelCount, sampleCount, outputs, processed, coefs, states, externals);
    }
}

// Through asm with a memory clobber, so that no arithmetic of a call moves across the switch.
std::uint32_t readControlRegister() {
    std::uint32_t value;
    __asm__ __volatile__("stmxcsr %0" : "=m"(value) : : "memory");
    return value;
}

void writeControlRegister(std::uint32_t value) { __asm__ __volatile__("ldmxcsr %0" : : "m"(value) : "memory"); }

bool processorHasDenormalsAreZero() {
    // fxsave needs 512 bytes aligned to 16 and faults on a misaligned address.
    alignas(16) unsigned char area[512];
    std::memset(area, 0, sizeof area);
    __asm__ __volatile__("fxsave %0" : "=m"(area) : : "memory");
    std::uint32_t mask;
    std::memcpy(&mask, area + 28, 4);
    // Bytes 28 to 31 of the saved area hold the mask of control register bits that may be set, and
    // 0x40 is denormals-are-zero. A mask of 0 stands for the default mask, which lacks this bit,
    // so false is right there too.
    return (mask & 0x40u) != 0;
}

std::uint32_t stereoControlBits(const TargetSettings& settings) {
    std::uint32_t bits = 0;
    if (settings.flushToZero) bits |= 0x8000u;
    // Loading a bit that the processor does not support raises a fault, hence the probe before
    // 0x40 is added.
    if (settings.denormalsAreZero && processorHasDenormalsAreZero()) bits |= 0x40u;
    return bits;
}

ControlRegisterScope::ControlRegisterScope(std::uint32_t bits) : saved_(readControlRegister()) {
    // The bits are added to the caller's value, so its rounding mode and exception masks stay in
    // force.
    writeControlRegister(saved_ | bits);
}

// Restores the whole register, so exception flags raised inside the scope are dropped as well.
ControlRegisterScope::~ControlRegisterScope() { writeControlRegister(saved_); }

void processStereoAsTarget(const TargetSettings& settings, const ProcessChannelDesc* inputs, std::int32_t channelCount,
                           std::int32_t sampleCount, const ProcessChannelDesc* outputs, std::uint32_t reserved,
                           std::int32_t* processed, const DynaraCoefBlock* coefs, DynaraStateBlock* states,
                           const ExternalBufferRef* externals) {
    // Must be a named object declared before the call: it lives until the function returns and so
    // covers all the arithmetic, including the per-call values.
    const ControlRegisterScope scope(stereoControlBits(settings));
    processStereo(settings.inputGuard, inputs, channelCount, sampleCount, outputs, reserved, processed, coefs, states,
                  externals);
}

}  // namespace DynaraPlain
