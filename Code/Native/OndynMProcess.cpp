// Mono process function: one channel through the dynamics chain, mono work-buffer layout
// (N = 3t + 1).
#include "DynaraChain.h"
#include "DynaraFloatMode.h"
#include "DynaraProcessLayout.h"
#include "DynaraTargetSettings.h"

namespace {

// Probed once at load like the stereo function's flag; the mono function never changes the
// control register, so nothing reads it.
[[maybe_unused]] const bool monoDenormalsAreZeroSupported = DynaraFloatMode::probeDenormalsAreZero();

}  // namespace

extern "C" __attribute__((visibility("default"))) void OndynMproc(
    const ProcessChannelDesc* inputs, std::int32_t channelCount, std::int32_t sampleCount,
    const ProcessChannelDesc* outputs, std::uint32_t /*reserved*/, std::int32_t* processed,
    const DynaraCoefBlock* coefs, DynaraStateBlock* states, const ExternalBufferRef* externals) {
    using namespace DynaraChain;
    constexpr bool guard = DynaraTarget::inputGuard;

    *processed = sampleCount;
    if (channelCount != 1 || sampleCount <= 0) return;

    const Constants c(*coefs, externals);
    State s(*states);
    const float* in = inputs[0].samples;
    float* out = outputs[0].samples;
    const std::int32_t inStride = inputs[0].stride;
    const std::int32_t outStride = outputs[0].stride;

    for (std::int32_t n = 0; n < sampleCount; ++n) {
        const float guarded = guardedInput<guard>(*in);
        const float gain = gainFromLevel<guard>(c, s, absOf(guarded));
        const float delayed = delayLine(c, s, guarded);
        const float sample = outputSample(c, delayed, gain, s.ditherValue0);
        s.peak0 = maxOf(s.peak0, absOf(sample));
        *out = sample;
        in += inStride;
        out += outStride;
    }
    s.storeTo(*states, false);
}
