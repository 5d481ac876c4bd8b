// Stereo process function: one channel, or two channels linked by one gain from the louder input,
// with the stereo work-buffer layout (N = 4t + 1) in both paths.
#include "DynaraChain.h"
#include "DynaraFloatMode.h"
#include "DynaraProcessLayout.h"
#include "DynaraTargetSettings.h"

namespace {

// Whether the processor honours denormals-are-zero; read by every call of targets that set it.
const bool denormalsAreZeroSupported = DynaraFloatMode::probeDenormalsAreZero();

template <bool Guard>
void processOneChannel(const DynaraChain::Constants& c, DynaraChain::State& s, const ProcessChannelDesc& input,
                       const ProcessChannelDesc& output, std::int32_t sampleCount) {
    using namespace DynaraChain;
    const float* in = input.samples;
    float* out = output.samples;
    for (std::int32_t n = 0; n < sampleCount; ++n) {
        const float guarded = guardedInput<Guard>(*in);
        const float gain = gainFromLevel<Guard>(c, s, absOf(guarded));
        const float delayed = delayLine(c, s, guarded);
        // Step over the second channel's delay line, which this path leaves untouched.
        s.ringPos = wrap(s.ringPos + c.lookAhead, c.ringLength);
        const float sample = outputSample(c, delayed, gain, s.ditherValue0);
        s.peak0 = maxOf(s.peak0, absOf(sample));
        *out = sample;
        in += input.stride;
        out += output.stride;
    }
}

template <bool Guard>
void processTwoChannels(const DynaraChain::Constants& c, DynaraChain::State& s, const ProcessChannelDesc* inputs,
                        const ProcessChannelDesc* outputs, std::int32_t sampleCount) {
    using namespace DynaraChain;
    const float* inL = inputs[0].samples;
    const float* inR = inputs[1].samples;
    float* outL = outputs[0].samples;
    float* outR = outputs[1].samples;
    for (std::int32_t n = 0; n < sampleCount; ++n) {
        const float guardedL = guardedInput<Guard>(*inL);
        const float guardedR = guardedInput<Guard>(*inR);
        const float gain = gainFromLevel<Guard>(c, s, maxOf(absOf(guardedL), absOf(guardedR)));
        const float delayedL = delayLine(c, s, guardedL);
        const float delayedR = delayLine(c, s, guardedR);
        const float sampleL = outputSample(c, delayedL, gain, s.ditherValue0);
        const float sampleR = outputSample(c, delayedR, gain, s.ditherValue1);
        s.peak0 = maxOf(s.peak0, absOf(sampleL));
        s.peak1 = maxOf(s.peak1, absOf(sampleR));
        *outL = sampleL;
        *outR = sampleR;
        inL += inputs[0].stride;
        inR += inputs[1].stride;
        outL += outputs[0].stride;
        outR += outputs[1].stride;
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void OndynSproc(
    const ProcessChannelDesc* inputs, std::int32_t channelCount, std::int32_t sampleCount,
    const ProcessChannelDesc* outputs, std::uint32_t /*reserved*/, std::int32_t* processed,
    const DynaraCoefBlock* coefs, DynaraStateBlock* states, const ExternalBufferRef* externals) {
    using namespace DynaraChain;
    constexpr bool guard = DynaraTarget::inputGuard;
    const DynaraFloatMode::ScopedFlushToZero<DynaraTarget::flushToZero> floatMode(
        DynaraTarget::denormalsAreZero && denormalsAreZeroSupported);

    *processed = sampleCount;
    if (sampleCount <= 0) return;

    const Constants c(*coefs, externals);
    State s(*states);
    s.peak1 = DynaraWords::loadFloat(states->words, DynaraState::peak1);
    if (channelCount == 1) {
        processOneChannel<guard>(c, s, inputs[0], outputs[0], sampleCount);
    } else {
        processTwoChannels<guard>(c, s, inputs, outputs, sampleCount);
    }
    s.storeTo(*states, true);
}
